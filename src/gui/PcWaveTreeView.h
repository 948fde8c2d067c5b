// The Audio page's computer list: the WAV files of the WAVE folder of the settings. Its files are
// dragged onto the card's Play-Only list; card entries dropped here are exported into the folder.
#pragma once

#include "gui/AudioTreeView.h"

namespace qel::vkpr::gui {

class PcWaveTreeView : public AudioTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(PcWaveTreeView)

public:
    explicit PcWaveTreeView(QWidget *parent = nullptr);

    QString directoryPath() const;

public slots:
    void reload() override;

protected:
    void startDrag(Qt::DropActions actions) override;
    void dropEvent(QDropEvent *event) override;
    bool accepts(const QMimeData *mime) const override;
};

}
