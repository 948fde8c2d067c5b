/*
 * Builds the MIDI log dock: a table over a MidiLogModel, a message count, and Clear and Save
 * buttons. A MidiLogCollector sized to the model's capacity is fed by a TappedBackend that wraps
 * the current MIDI backend and is installed in its place. The collector's wake-up starts a
 * single-shot timer, whose timeout moves the collected entries into the model in one batch.
 * Whether the panel is shown is stored in the settings.
 */
#include "gui/MidiLogPanel.h"

#include "app/Settings.h"
#include "comm/MidiLogCollector.h"
#include "gui/MessageDialog.h"
#include "gui/MidiLogModel.h"
#include "midi/backend/TappedBackend.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTableView>

namespace qel::vkpr::gui {

namespace {
constexpr int TakeIntervalMs = 250;
}

MidiLogPanel::MidiLogPanel(QWidget *parent, int capacity)
    : QDockWidget(parent)
{
    setObjectName(QStringLiteral("midiLogPanel"));
    logModel = new MidiLogModel(capacity > 0 ? capacity : MidiLogModel::DefaultCapacity, this);
    collector = std::make_shared<comm::MidiLogCollector>(logModel->capacity());

    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 2, 4, 4);
    view = new QTableView(content);
    view->setObjectName(QStringLiteral("midiLogView"));
    view->setAccessibleName(tr("MIDI Log"));
    view->setModel(logModel);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    view->setShowGrid(false);
    view->setAlternatingRowColors(true);
    // Fixed row heights and column widths keep a view of 100,000 rows as quick as one of ten.
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A row is the font height plus 4 pixels; the view is at least six rows plus the header tall.
    const int rowHeight = view->fontMetrics().height() + 4;
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    view->setMinimumHeight(rowHeight * 6 + view->horizontalHeader()->sizeHint().height());
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStretchLastSection(true);
    // Widths are counted in the width of a '0', so they follow the font: the time column holds 14
    // digits. The bytes column is left to the stretched last section.
    const int digit = view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    view->setColumnWidth(MidiLogModel::DirectionColumn, digit * 3);
    view->setColumnWidth(MidiLogModel::TimeColumn, digit * 14);
    view->setColumnWidth(MidiLogModel::TypeColumn, digit * 7);
    view->setColumnWidth(MidiLogModel::PlaceColumn, digit * 20);
    view->setColumnWidth(MidiLogModel::LengthColumn, digit * 7);
    layout->addWidget(view);

    auto *buttons = new QHBoxLayout;
    countLabel = new QLabel(content);
    buttons->addWidget(countLabel, 1);
    clearButton = new QPushButton(content);
    clearButton->setObjectName(QStringLiteral("midiLogClearButton"));
    buttons->addWidget(clearButton);
    saveButton = new QPushButton(content);
    saveButton->setObjectName(QStringLiteral("midiLogSaveButton"));
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);
    setWidget(content);
    setTexts();
    toggleViewAction()->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_L));

    connect(clearButton, &QPushButton::clicked, logModel, &MidiLogModel::clear);
    connect(saveButton, &QPushButton::clicked, this, &MidiLogPanel::saveLogAs);
    // Clear resets the model without passing through takeNewEntries(), so the count is refreshed
    // here.
    connect(logModel, &QAbstractItemModel::modelReset, this, &MidiLogPanel::updateCount);

    connect(toggleViewAction(), &QAction::triggered, this, &MidiLogPanel::remember);

    takeTimer.setSingleShot(true);
    takeTimer.setInterval(TakeIntervalMs);
    connect(&takeTimer, &QTimer::timeout, this, &MidiLogPanel::takeNewEntries);
    // The wake-up is posted queued to the panel's thread, so the timer is started only there,
    // whatever thread calls it. While the timer runs, further wake-ups join the batch taken 250 ms
    // after the first.
    collector->setWakeUp([this] {
        QMetaObject::invokeMethod(this, [this] {
            if (!takeTimer.isActive())
                takeTimer.start();
        }, Qt::QueuedConnection);
    });

    untapped = midi::MidiBackend::current();
    tappedBackend = std::make_shared<midi::TappedBackend>(untapped, collector);
    midi::MidiBackend::setCurrent(tappedBackend);
}

MidiLogPanel::~MidiLogPanel()
{
    // Without a wake-up, a collector still held by open ports no longer posts calls to this panel
    // once it is gone.
    collector->setWakeUp({});
    // Ports still open keep the collector; new ones are opened untapped. Another owner's backend stays.
    if (midi::MidiBackend::current() == tappedBackend)
        midi::MidiBackend::setCurrent(untapped);
}

void MidiLogPanel::takeNewEntries()
{
    const QScrollBar *bar = view->verticalScrollBar();
    // Read before appending: a view at the bottom keeps following new rows, while one scrolled up
    // to older rows stays where it is.
    const bool following = bar->value() == bar->maximum();
    logModel->append(collector->take());
    if (following)
        view->scrollToBottom();
    updateCount();
}

bool MidiLogPanel::saveLog(const QString &path)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on a commit(), which fails if any write failed, so a
    // failed save leaves an existing file as it was.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        for (const QString &line : logModel->lines())
            file.write(line.toUtf8() + '\n');
        if (file.commit())
            return true;
    }
    // Reached when open() or commit() fails; the error box is requested, not shown here, and names
    // the path in native form with the file's error.
    MessageDialog::request(MessageDialog::FileWriteError, QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
    return false;
}

void MidiLogPanel::saveLogAs()
{
    // Entries collected but not yet taken are moved in first, so the file holds everything logged
    // up to now.
    takeNewEntries();
    const QString start = QDir(etc::Settings::instance()->mainDataDirectory).filePath(QStringLiteral("midi-log.txt"));
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Log"), start, tr("Text Files (*.txt)"));
    if (!path.isEmpty())
        saveLog(path);
}

void MidiLogPanel::closeEvent(QCloseEvent *event)
{
    QDockWidget::closeEvent(event);
    // Menu and shortcut toggles are stored through the action's triggered signal; a close the dock
    // accepted is stored here as hidden.
    if (event->isAccepted())
        remember(false);
}

void MidiLogPanel::remember(bool shown)
{
    etc::Settings *settings = etc::Settings::instance();
    if (settings->midiLogShown == shown)
        return;
    settings->midiLogShown = shown;
    settings->save();
}

void MidiLogPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setTexts();
    QDockWidget::changeEvent(event);
}

void MidiLogPanel::setTexts()
{
    setWindowTitle(tr("MIDI Log"));
    toggleViewAction()->setText(tr("MIDI Log"));
    clearButton->setText(tr("Clear"));
    saveButton->setText(tr("Save Log…"));
    logModel->retranslate();
    updateCount();
}

void MidiLogPanel::updateCount()
{
    const int rows = logModel->rowCount();
    // %L1 groups digits by the locale, so 100000 shows as "100,000" in English.
    countLabel->setText(rows == 1 ? tr("1 message") : tr("%L1 messages").arg(rows));
}

}
