// The Audio page's own wiring: drags between its lists, the Import and Export buttons, reloads,
// the two folders it shows and the card's free space.
#include "gui/AudioPage.h"

#include "app/Settings.h"
#include "comm/AudioWorker.h"
#include "gui/CardAudioTreeView.h"
#include "gui/DirectoryBrowseButton.h"
#include "gui/PathLabel.h"
#include "gui/PcWaveTreeView.h"
#include "gui/ReloadButton.h"
#include "gui/SdCardDirectorySelector.h"
#include "ui_AudioPage.h"

#include <QItemSelectionModel>
#include <QLocale>

namespace qel::vkpr::gui {

namespace {
QString megabytes(int mb)
{
    return QLocale().formattedDataSize(qint64(mb) * 1000 * 1000, 1, QLocale::DataSizeSIFormat);
}
}

AudioPage::AudioPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::AudioPage>()), worker(std::make_unique<comm::AudioWorker>())
{
    ui->setupUi(this);
    ui->cardAudioPlayOnlyTreeView->setPlayOnly(true);
    ui->sdDirSelectButton->setCurrent(etc::Settings::instance()->sdCardDirectory);

    // While one list drags, the card list that is not its target stays out of the way.
    PcWaveTreeView *pc = ui->pcWaveFileTreeView;
    CardAudioTreeView *rec = ui->cardAudioRecordableTreeView;
    CardAudioTreeView *play = ui->cardAudioPlayOnlyTreeView;
    connect(rec, &AudioTreeView::dragStarted, play, &AudioTreeView::disable);
    connect(rec, &AudioTreeView::dragEnded, play, &AudioTreeView::enable);
    connect(play, &AudioTreeView::dragStarted, rec, &AudioTreeView::disable);
    connect(play, &AudioTreeView::dragEnded, rec, &AudioTreeView::enable);
    connect(pc, &AudioTreeView::dragStarted, rec, &AudioTreeView::disable);
    connect(pc, &AudioTreeView::dragEnded, rec, &AudioTreeView::enable);
    for (AudioTreeView *view : {static_cast<AudioTreeView *>(pc), static_cast<AudioTreeView *>(rec),
                                static_cast<AudioTreeView *>(play)}) {
        view->setWorker(worker.get());
        connect(view, &AudioTreeView::allReloadRequired, ui->audioReloadButton, &QPushButton::click);
        // The model is refilled on reload; the selection model stays the view's.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AudioPage::updateActions);
        connect(view->model(), &QAbstractItemModel::modelReset, this, &AudioPage::updateActions);
        connect(view->model(), &QAbstractItemModel::rowsRemoved, this, &AudioPage::updateActions);
    }
    // Export takes what is selected on the card: one list's selection at a time, so that it is plain which.
    const auto selectingClears = [this](CardAudioTreeView *from, CardAudioTreeView *other) {
        connect(from->selectionModel(), &QItemSelectionModel::selectionChanged, other, [from, other] {
            if (from->selectionModel()->hasSelection())
                other->clearSelection();
        });
    };
    selectingClears(rec, play);
    selectingClears(play, rec);
    connect(ui->audioImportButton, &QPushButton::clicked, this, &AudioPage::importSelected);
    connect(ui->audioExportButton, &QPushButton::clicked, this, &AudioPage::exportSelected);

    connect(rec, &CardAudioTreeView::cardLoadSucceeded, this, &AudioPage::cardLoadSucceed);
    connect(rec, &CardAudioTreeView::cardLoadFailed, this, &AudioPage::cardLoadFailed);
    QProgressBar *bar = ui->sdProgressBar;
    connect(play, &CardAudioTreeView::requireAudioSizeReset, this, [this] {
        cardTotalMB = cardUsedMB = 0;
        showCardSpace();
    });
    connect(play, &CardAudioTreeView::notifyAudioSizeTotal, this, [this](int mb) {
        cardTotalMB = mb;
        showCardSpace();
    }, Qt::QueuedConnection);
    connect(play, &CardAudioTreeView::notifyAudioSizeCurrent, this, [this](int mb) {
        cardUsedMB = mb;
        showCardSpace();
    }, Qt::QueuedConnection);
    connect(ui->audioReloadButton, &QPushButton::clicked, this, &AudioPage::reload);
    connect(ui->audioReloadButton, &ReloadButton::reloadRequested, this, &AudioPage::reload);
    connect(ui->sdDirSelectButton, &SdCardDirectorySelector::selected, this, [this] { reload(); },
            Qt::QueuedConnection);
    connect(ui->waveDirBrowseButton, &DirectoryBrowseButton::gotDirectoryPath, this, &AudioPage::chooseWaveFolder);
    ui->sdBarSpacer->changeSize(bar->sizeHint().height(), bar->sizeHint().height(), QSizePolicy::Fixed,
                                QSizePolicy::Fixed);

    // Keys move as the eye reads: the computer's list, the two buttons, then the card's lists.
    setTabOrder(ui->waveDirBrowseButton, pc);
    setTabOrder(pc, ui->audioImportButton);
    setTabOrder(ui->audioImportButton, ui->audioExportButton);
    setTabOrder(ui->audioExportButton, rec);
    setTabOrder(rec, play);
    showFolders();
    showCardSpace();
    updateActions();
}

AudioPage::~AudioPage()
{
    worker.reset();
}

ReloadButton *AudioPage::reloadButton() const
{
    return ui->audioReloadButton;
}

SdCardDirectorySelector *AudioPage::directorySelector() const
{
    return ui->sdDirSelectButton;
}

PcWaveTreeView *AudioPage::pcWaveView() const
{
    return ui->pcWaveFileTreeView;
}

CardAudioTreeView *AudioPage::recordableView() const
{
    return ui->cardAudioRecordableTreeView;
}

CardAudioTreeView *AudioPage::playOnlyView() const
{
    return ui->cardAudioPlayOnlyTreeView;
}

QPushButton *AudioPage::importButton() const
{
    return ui->audioImportButton;
}

QPushButton *AudioPage::exportButton() const
{
    return ui->audioExportButton;
}

void AudioPage::reload()
{
    showFolders();
    ui->pcWaveFileTreeView->reload();
    ui->cardAudioRecordableTreeView->reload();
    ui->cardAudioPlayOnlyTreeView->reload();
    updateActions();
}

void AudioPage::importSelected()
{
    ui->cardAudioPlayOnlyTreeView->importFiles(ui->pcWaveFileTreeView->selectedPaths());
}

void AudioPage::exportSelected()
{
    for (CardAudioTreeView *card : {ui->cardAudioRecordableTreeView, ui->cardAudioPlayOnlyTreeView})
        ui->pcWaveFileTreeView->exportEntries(card->isPlayOnly(), card->selectedFileNames());
}

void AudioPage::chooseWaveFolder(const QString &path)
{
    etc::Settings::instance()->changeDirectory(etc::Settings::Directory::WaveData, path);
    showFolders();
    ui->pcWaveFileTreeView->reload();
    updateActions();
    emit waveFolderChosen(path);
}

void AudioPage::showFolders()
{
    const etc::Settings *settings = etc::Settings::instance();
    ui->sdDirLabel->setPath(settings->sdCardDirectory, tr("No card chosen"));
    ui->waveDirLabel->setPath(settings->waveDataDirectory);
    ui->waveDirBrowseButton->setDefaultPath(settings->waveDataDirectory);
}

void AudioPage::showCardSpace()
{
    QProgressBar *bar = ui->sdProgressBar;
    if (cardTotalMB <= 0) {
        bar->reset();
        bar->setFormat(QString());
        return;
    }
    bar->setMaximum(cardTotalMB);
    bar->setValue(qBound(0, cardUsedMB, cardTotalMB));
    bar->setFormat(tr("%1 free of %2 on the card").arg(megabytes(cardTotalMB - cardUsedMB), megabytes(cardTotalMB)));
}

void AudioPage::updateActions()
{
    const bool card = ui->cardAudioTreeViewFrame->isEnabled();
    ui->audioImportButton->setEnabled(card && !ui->pcWaveFileTreeView->selectedPaths().isEmpty());
    ui->audioExportButton->setEnabled(card
                                      && (!ui->cardAudioRecordableTreeView->selectedFileNames().isEmpty()
                                          || !ui->cardAudioPlayOnlyTreeView->selectedFileNames().isEmpty()));
}

void AudioPage::setArrowMarkPos()
{
    QWidget *marks = ui->audioDirectionMarkWidget;
    // The gap is as wide as the wider button.
    const int width = qMax(ui->audioImportButton->sizeHint().width(), ui->audioExportButton->sizeHint().width());
    marks->setMinimumWidth(width);
    const auto place = [marks, width](QPushButton *button, const QWidget *pane) {
        button->resize(width, button->sizeHint().height());
        const QPoint paneCentre = pane->mapTo(marks->parentWidget(), pane->rect().center()) - marks->pos();
        button->move(qMax(0, (marks->width() - width) / 2), qMax(0, paneCentre.y() - button->height() / 2));
    };
    place(ui->audioImportButton, ui->cardAudioPlayOnlyTreeView);
    place(ui->audioExportButton, ui->cardAudioRecordableTreeView);
}

void AudioPage::cardLoadSucceed()
{
    ui->cardAudioTreeViewFrame->setEnabled(true);
    updateActions();
}

void AudioPage::cardLoadFailed()
{
    ui->cardAudioTreeViewFrame->setEnabled(false);
    updateActions();
}

void AudioPage::retranslate()
{
    ui->retranslateUi(this);
    showFolders();
    showCardSpace();
    setArrowMarkPos();
}

void AudioPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setArrowMarkPos();
}

void AudioPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setArrowMarkPos();
}

}
