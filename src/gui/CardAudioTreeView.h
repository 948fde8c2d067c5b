// One of the card's two lists: the Rec/Play recordings (exported by a drag onto the PC list) or the
// Play-Only files (WAV files dropped here are converted onto the card; Delete removes them).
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

signals:
    void cardLoadSucceeded();
    void cardLoadFailed();
    void requireAudioSizeReset();
    // Used and total space of the card's file system, in MB.
    void notifyAudioSizeCurrent(int megabytes);
    void notifyAudioSizeTotal(int megabytes);

public slots:
    void reload() override;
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
