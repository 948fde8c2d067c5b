// The Audio page: WAV files on the computer beside the SD card's Rec/Play and Play-Only lists,
// with the card's capacity, the direction arrows and the card directory selector.
#pragma once

#include <QDir>
#include <QWidget>

#include <memory>

namespace Ui {
class AudioPage;
}

namespace qel::vkpr::comm {
class AudioWorker;
}

namespace qel::vkpr::gui {

class CardAudioTreeView;
class PcWaveTreeView;
class ReloadButton;
class SdCardDirectorySelector;

class AudioPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(AudioPage)

public:
    explicit AudioPage(QWidget *parent = nullptr);
    ~AudioPage() override;

    ReloadButton *reloadButton() const;
    SdCardDirectorySelector *directorySelector() const;
    PcWaveTreeView *pcWaveView() const;
    CardAudioTreeView *recordableView() const;
    CardAudioTreeView *playOnlyView() const;

public slots:
    // Every list reads its folder or the card again.
    void reload();
    // Each arrow centred over the gap, on the row of its card list.
    void setArrowMarkPos();
    void cardLoadSucceed();
    void cardLoadFailed();
    void retranslate();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::AudioPage> ui;
    // Runs the lists' card and WAV commands; gone (its work cancelled) before the lists are.
    std::unique_ptr<comm::AudioWorker> worker;
};

}
