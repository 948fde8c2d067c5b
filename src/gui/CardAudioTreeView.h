// One of the card's two lists: the Rec/Play recordings (exported by a drag onto the PC list) or the
// Play-Only files (WAV files dropped here are converted onto the card; Delete removes them, once asked).
#pragma once

#include "gui/AudioTreeView.h"

namespace qel::vkpr::gui {

class CardAudioTreeView : public AudioTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(CardAudioTreeView)

public:
    explicit CardAudioTreeView(QWidget *parent = nullptr);

    void setPlayOnly(bool playOnly);
    bool isPlayOnly() const { return playOnly; }
    // Card file names of the selected entries, as a drag carries them.
    QStringList selectedFileNames() const;

signals:
    void cardLoadSucceeded();
    void cardLoadFailed();
    void requireAudioSizeReset();
    // Used and total space of the card's file system, in MB.
    void notifyAudioSizeCurrent(int megabytes);
    void notifyAudioSizeTotal(int megabytes);

public slots:
    void reload() override;
    // Converts the WAV files among `paths` onto the card (Play-Only list only), as a drop does.
    void importFiles(const QStringList &paths);
    // Asks, naming the selected play-only entries, then removes them from the card.
    void deleteSelected();

protected:
    void startDrag(Qt::DropActions actions) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool accepts(const QMimeData *mime) const override;

private:
    bool playOnly = false;
};

}
