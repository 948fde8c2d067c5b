// The Audio page: WAV files on the computer beside the SD card's Rec/Play and Play-Only lists,
// with the card's free space, the Import and Export buttons between them, the card directory
// selector and the computer's WAV folder.
#pragma once

#include <QDir>
#include <QWidget>

class QPushButton;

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
    QPushButton *importButton() const;
    QPushButton *exportButton() const;

signals:
    // The user chose another WAV folder on the page (already stored in the settings).
    void waveFolderChosen(const QString &path);

public slots:
    // Every list reads its folder or the card again.
    void reload();
    // Each arrow centred over the gap, on the row of its card list.
    void setArrowMarkPos();
    void cardLoadSucceed();
    void cardLoadFailed();
    void retranslate();
    // The selected computer files onto the card's Play-Only list.
    void importSelected();
    // The selected entries of both card lists into the WAV folder.
    void exportSelected();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void chooseWaveFolder(const QString &path);
    void showFolders();
    void showCardSpace();
    void updateActions();

    std::unique_ptr<Ui::AudioPage> ui;
    int cardTotalMB = 0;
    int cardUsedMB = 0;
    // Runs the lists' card and WAV commands; gone (its work cancelled) before the lists are.
    std::unique_ptr<comm::AudioWorker> worker;
};

}
