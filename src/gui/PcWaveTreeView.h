// The Audio page's computer list: the WAV files of the WAVE folder of the settings. Its files are
// dragged onto the card's Play-Only list; card entries dropped here are exported into the folder. Each
// file shows the name the card would store for it (the card keeps 12 characters).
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
    QStringList selectedPaths() const;

public slots:
    void reload() override;
    // Exports card entries (card file names; Rec/Play or Play-Only) into the folder, as a drop does.
    void exportEntries(bool playOnly, const QStringList &cardNames);

protected:
    void startDrag(Qt::DropActions actions) override;
    void dropEvent(QDropEvent *event) override;
    bool accepts(const QMimeData *mime) const override;
};

}
