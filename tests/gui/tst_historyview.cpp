// The window keeps what a send replaces: the kept file shows in the History tab of the computer pane,
// and dragging it back onto the keyboard pane restores the area byte for byte. The Preference check
// box turns keeping off.
#include "app/Settings.h"
#include "app/Timing.h"
#include "comm/CommunicationThread.h"
#include "comm/KeyboardCommunicator.h"
#include "data/DataCategory.h"
#include "data/RhythmDataCategory.h"
#include "file/SampleDataFiles.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/DataCategoryComboBox.h"
#include "gui/HistoryTreeView.h"
#include "gui/KeyboardTreeView.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "gui_test_helper.h"
#include "midi/backend/MidiBackend.h"
#include "Keyboard.h"
#include "VirtualKeyboard.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace qel::vkpr;

namespace {

// Simulator memory category holding the Rhythm data that init() selects in the pane.
constexpr int rhythmCategory = 30;
// A zero-based row; the window numbers it one higher, so History shows area 4 and the error names
// "Rhythm 4".
constexpr int area = 3;
constexpr int waitMs = 20000;

template <typename T>
T *part(const gui::MainWindow &window, const char *name)
{
    // A missing widget name ends the whole run through qFatal.
    T *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("the window has no %s", name);
    return widget;
}

// Ends a drag on the keyboard pane's row the way the platform delivers it.
void dropOnRow(gui::KeyboardTreeView *view, QMimeData *mime, int row)
{
    // Aims at the centre of the row's name cell, in the viewport coordinates that visualRect
    // gives.
    const QPoint at = view->visualRect(view->areaModel()->index(row, gui::KeyboardTreeView::NameColumn)).center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Enter, move and drop go through sendEvent in that order, so the view sees a whole drag and
    // has handled the drop before this returns.
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &dropped);
    // The events do not take the mime data, so this helper deletes it; callers give it up and must
    // not use it again.
    delete mime;
}

QMimeData *fileList(const QString &path)
{
    // Heap-allocated, holding one local file URL; dropOnRow takes ownership of it.
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path)});
    return mime;
}

}

class HistoryView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keptFileDraggedBackRestoresTheArea();
    void failedKeepReplacesNothingAndSaysWhy();
    void checkBoxOffKeepsNothing();

private:
    // Reads the simulator's memory directly, not the window's view of it.
    QByteArray areaData() const { return keyboard->keyboard().memory().area(rhythmCategory, area).data; }
    // Polled after each drop, so that checks run only once the window has stopped sending.
    bool idle() const { return window->communicator()->communicationThread()->isIdle(); }
    QString sampleFile(int index) const;

    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<gui::MainWindow> window;
    std::unique_ptr<BoxRecorder> boxes;
    gui::KeyboardTreeView *keyboardView = nullptr;
    gui::HistoryTreeView *historyView = nullptr;
};

void HistoryView::initTestCase()
{
    gui::MessageDialog::instance();
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    // Set once for the whole run, at a quarter of normal speed.
    etc::Timing::current().scale(0.25);
    etc::Timing::current().probeMs = 500;
}

void HistoryView::init()
{
    // Created before the window, so the window's first search finds it.
    keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
    QVERIFY(keyboard);
    // Every replace question is answered Yes.
    boxes = std::make_unique<BoxRecorder>([](QMessageBox &) { return int(QMessageBox::Yes); });
    window = std::make_unique<gui::MainWindow>();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchingForKeyboard(), 10000);
    QVERIFY(window->isKeyboardConnected());
    window->show();
    auto *categories = part<gui::DataCategoryComboBox>(*window, "comboBoxNormal");
    // Choosing Rhythm by its display name makes the pane list category 30's areas.
    categories->setCurrentIndex(categories->findText(data::RhythmDataCategory::instance()->displayName()));
    keyboardView = part<gui::KeyboardTreeView>(*window, "keyboardTreeView");
    historyView = part<gui::HistoryTreeView>(*window, "historyTreeView");
    // Waits until row index 3 exists, that is, at least four rows.
    QTRY_VERIFY(keyboardView->areaModel()->rowCount() > area);
}

void HistoryView::cleanup()
{
    // Torn down in this order: the window, then the recorder, then the simulator.
    window.reset();
    boxes.reset();
    keyboard.reset();
}

QString HistoryView::sampleFile(int index) const
{
    // Writes sample number index into the data folder and returns its path, ready to drop.
    return file::SampleDataFiles::write(data::RhythmDataCategory::instance(), index,
                                        QDir(etc::Settings::instance()->mainDataDirectory));
}

void HistoryView::keptFileDraggedBackRestoresTheArea()
{
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    const QByteArray before = file::SampleDataFiles::areaPayload(rhythm, 1);
    const QByteArray replacement = file::SampleDataFiles::areaPayload(rhythm, 2);
    // The two payloads must differ, or the restore could not be told apart from the send.
    QVERIFY(before != replacement);
    // Stored straight into the simulator; reload() then shows the row as occupied.
    keyboard->keyboard().editMemory([&](sim::Memory &memory) { memory.store(rhythmCategory, area, before, "Mine"); });
    keyboardView->reload();
    QVERIFY(historyView->shownPaths().isEmpty());

    // A file dropped over the occupied area: the old data goes to History, then the new one in.
    dropOnRow(keyboardView, fileList(sampleFile(2)), area);
    QTRY_COMPARE_WITH_TIMEOUT(historyView->shownPaths().size(), 1, waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(areaData(), replacement, waitMs);
    QTRY_VERIFY(idle());
    // Row index 3 shows as area 4.
    QCOMPARE(historyView->model()->index(0, gui::HistoryTreeView::AreaColumn).data().toString(),
             QString::number(area + 1));
    QCOMPARE(historyView->model()->index(0, gui::HistoryTreeView::NameColumn).data().toString(), QStringLiteral("Mine"));

    // The History tab's file dragged back onto the same row: the area holds what it held, to the byte.
    part<QTabWidget>(*window, "tabWidgetPcFiles")->setCurrentWidget(part<QWidget>(*window, "tabPcHistory"));
    historyView->selectionModel()->select(historyView->model()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The drag source is the History view's own mime data for the selected row.
    dropOnRow(keyboardView, historyView->selectionMimeData(), area);
    QTRY_COMPARE_WITH_TIMEOUT(areaData(), before, waitMs);
    // That restore replaced data too: what it replaced is now the newest kept file.
    QTRY_COMPARE_WITH_TIMEOUT(historyView->shownPaths().size(), 2, waitMs);
    QTRY_VERIFY(idle());
    QStringList asked;
    for (const BoxRecorder::Box &box : boxes->boxes)
        asked << box.text;
    // One replace question for each drop.
    QCOMPARE(asked.size(), 2);
    // The simulator must have recorded no violations during either drop.
    QVERIFY2(keyboard->keyboard().violations().isEmpty(), qPrintable(keyboard->keyboard().violations().join('\n')));
}

void HistoryView::failedKeepReplacesNothingAndSaysWhy()
{
    const QByteArray before = file::SampleDataFiles::areaPayload(data::RhythmDataCategory::instance(), 1);
    keyboard->keyboard().editMemory([&](sim::Memory &memory) { memory.store(rhythmCategory, area, before, "Mine"); });
    keyboardView->reload();
    // Counting first means the check at the end does not depend on an empty folder.
    const int keptBefore = historyView->shownPaths().size();
    // The keyboard refuses the start of the receive that would keep the area's data.
    QVERIFY(keyboard->keyboard().addFaults(QStringLiteral("rjc:SBS:1")));
    dropOnRow(keyboardView, fileList(sampleFile(2)), area);
    const QString told = gui::MessageDialog::text(gui::MessageDialog::NotKept);
    // Exactly one recorded box must contain the NotKept text.
    QTRY_VERIFY_WITH_TIMEOUT(boxes->texts().filter(told).size() == 1, waitMs);
    QTRY_VERIFY(idle());
    // The box appends the area, numbered from 1, and the keyboard's error.
    QCOMPARE(boxes->texts().filter(told).first(), told + QStringLiteral("\nRhythm 4: Communication Error"));
    QCOMPARE(areaData(), before);
    // Reloaded so the count comes from the folder rather than from a stale view.
    historyView->reload();
    QCOMPARE(historyView->shownPaths().size(), keptBefore);
}

void HistoryView::checkBoxOffKeepsNothing()
{
    auto *keep = part<QCheckBox>(*window, "checkBoxKeepReplaced");
    QVERIFY(keep->isChecked());
    keep->setChecked(false);
    QVERIFY(!etc::Settings::instance()->keepReplaced);
    // Unchecking saves at once: the ini file, read fresh here, already says false.
    QCOMPARE(QSettings(etc::Settings::instance()->fileName(), QSettings::IniFormat).value("KeepReplaced").toBool(), false);
    const int keptBefore = historyView->shownPaths().size();

    keyboard->keyboard().editMemory([&](sim::Memory &memory) {
        memory.store(rhythmCategory, area, file::SampleDataFiles::areaPayload(data::RhythmDataCategory::instance(), 1),
                     "Mine");
    });
    // Cleared so that summary() covers only this drop.
    keyboard->keyboard().clearTranscript();
    dropOnRow(keyboardView, fileList(sampleFile(2)), area);
    const QByteArray replacement = file::SampleDataFiles::areaPayload(data::RhythmDataCategory::instance(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(areaData(), replacement, waitMs);
    QTRY_VERIFY(idle());
    // Nothing left the keyboard's memory, and nothing new is listed.
    for (const QString &line : keyboard->keyboard().summary())
        QVERIFY2(!line.startsWith(QLatin1String("out:HBS")), qPrintable(line));
    historyView->reload();
    QCOMPARE(historyView->shownPaths().size(), keptBefore);
    // Turned back on because the setting is saved to file and would otherwise carry over.
    keep->setChecked(true);
}

VK_GUI_TEST_MAIN(HistoryView)
#include "tst_historyview.moc"
