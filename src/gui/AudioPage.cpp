// The Audio page's own wiring: drags between its lists, reloads and the capacity bar.
#include "gui/AudioPage.h"

#include "app/Settings.h"
#include "comm/AudioWorker.h"
#include "gui/CardAudioTreeView.h"
#include "gui/PcWaveTreeView.h"
#include "gui/ReloadButton.h"
#include "gui/SdCardDirectorySelector.h"
#include "ui_AudioPage.h"

namespace qel::vkpr::gui {

AudioPage::AudioPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::AudioPage>()), worker(std::make_unique<comm::AudioWorker>())
{
    ui->setupUi(this);
    // Of the two card views, only this one is marked play-only here.
    ui->cardAudioPlayOnlyTreeView->setPlayOnly(true);
    ui->sdDirSelectButton->setCurrent(etc::Settings::instance()->sdCardDirectory);

    // While one list drags, the card list that is not its target stays out of the way.
    PcWaveTreeView *pc = ui->pcWaveFileTreeView;
    CardAudioTreeView *rec = ui->cardAudioRecordableTreeView;
    CardAudioTreeView *play = ui->cardAudioPlayOnlyTreeView;
    // Each card list disables the other while it drags; a drag from the PC list disables only the
    // recordable list, so the play-only list stays enabled throughout.
    connect(rec, &AudioTreeView::dragStarted, play, &AudioTreeView::disable);
    connect(rec, &AudioTreeView::dragEnded, play, &AudioTreeView::enable);
    connect(play, &AudioTreeView::dragStarted, rec, &AudioTreeView::disable);
    connect(play, &AudioTreeView::dragEnded, rec, &AudioTreeView::enable);
    connect(pc, &AudioTreeView::dragStarted, rec, &AudioTreeView::disable);
    connect(pc, &AudioTreeView::dragEnded, rec, &AudioTreeView::enable);
    // All three lists share the page's one worker, and a command ending in any of them clicks the
    // reload button, which reaches reload() through the clicked connection below.
    for (AudioTreeView *view : {static_cast<AudioTreeView *>(pc), static_cast<AudioTreeView *>(rec),
                                static_cast<AudioTreeView *>(play)}) {
        view->setWorker(worker.get());
        connect(view, &AudioTreeView::allReloadRequired, ui->audioReloadButton, &QPushButton::click);
    }

    // Only the recordable view's card-load result enables or disables the card frame.
    connect(rec, &CardAudioTreeView::cardLoadSucceeded, this, &AudioPage::cardLoadSucceed);
    connect(rec, &CardAudioTreeView::cardLoadFailed, this, &AudioPage::cardLoadFailed);
    QProgressBar *bar = ui->sdProgressBar;
    connect(play, &CardAudioTreeView::requireAudioSizeReset, bar, &QProgressBar::reset);
    // Queued, so the bar's maximum and value are set from the event loop of the bar's thread
    // rather than inside the emitting call.
    connect(play, &CardAudioTreeView::notifyAudioSizeTotal, bar, &QProgressBar::setMaximum, Qt::QueuedConnection);
    connect(play, &CardAudioTreeView::notifyAudioSizeCurrent, bar, &QProgressBar::setValue, Qt::QueuedConnection);
    connect(ui->audioReloadButton, &QPushButton::clicked, this, &AudioPage::reload);
    connect(ui->audioReloadButton, &ReloadButton::reloadRequested, this, &AudioPage::reload);
    // Queued, so the reload runs after the selector's signal has returned.
    connect(ui->sdDirSelectButton, &SdCardDirectorySelector::selected, this, [this] { reload(); },
            Qt::QueuedConnection);
    // The spacer becomes a fixed square as tall as the progress bar's preferred height; a 23-pixel
    // bar gives a 23 × 23 spacer.
    ui->sdBarSpacer->changeSize(bar->sizeHint().height(), bar->sizeHint().height(), QSizePolicy::Fixed,
                                QSizePolicy::Fixed);
}

AudioPage::~AudioPage()
{
    // The worker is released here, while ui and its views still exist.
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

void AudioPage::reload()
{
    ui->pcWaveFileTreeView->reload();
    ui->cardAudioRecordableTreeView->reload();
    ui->cardAudioPlayOnlyTreeView->reload();
}

void AudioPage::setArrowMarkPos()
{
    const QWidget *marks = ui->audioDirectionMarkWidget;
    const auto place = [marks](QLabel *arrow, const QWidget *pane) {
        arrow->adjustSize();
        // The pane's centre, mapped into the coordinates of the marks widget's parent and shifted
        // back by the marks widget's position, ends up in the marks widget's own frame; the pane
        // must sit under that parent for mapTo to work.
        const QPoint paneCentre = pane->mapTo(marks->parentWidget(), pane->rect().center()) - marks->pos();
        // Example: marks 40 wide, an arrow of 16 × 20 and a pane centre at y 200 put the arrow at
        // (12, 190); a wider arrow or a centre near the top is clamped to 0.
        arrow->move(qMax(0, (marks->width() - arrow->width()) / 2), qMax(0, paneCentre.y() - arrow->height() / 2));
    };
    // The left arrow follows the play-only list and the right one the recordable list.
    place(ui->audioLeftLabel, ui->cardAudioPlayOnlyTreeView);
    place(ui->audioRightLabel, ui->cardAudioRecordableTreeView);
}

void AudioPage::cardLoadSucceed()
{
    ui->cardAudioTreeViewFrame->setEnabled(true);
}

void AudioPage::cardLoadFailed()
{
    ui->cardAudioTreeViewFrame->setEnabled(false);
}

void AudioPage::retranslate()
{
    ui->retranslateUi(this);
}

void AudioPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Re-placed after the base handling, as the panes' centres move with each new size.
    setArrowMarkPos();
}

void AudioPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Also placed when the page is shown, so the arrows sit right the first time it appears.
    setArrowMarkPos();
}

}
