// Turns a recording from the card into a level-normalised 44.1 kHz WAV file in a PC folder.
#pragma once

#include "comm/WaveFileCopyToSdCommand.h"

namespace qel::vkpr::comm {

class RecordedAudioExportCommand : public WaveFileCopyToSdCommand
{
    Q_OBJECT

public:
    // `wantedName` (the catalogue's display name) becomes a free "<name>.WAV" in `pcFolder`.
    RecordedAudioExportCommand(const QString &recordingPath, const QDir &pcFolder, const QString &wantedName,
                               QObject *parent = nullptr);

protected:
    void prepareAudio() override;
    void copyToDestination() override;
    void registerOnCard(const audio::WaveFormat &) override {}
    QDir destinationFolder() const override { return pcFolder; }
    bool usesCatalogue() const override { return false; }
    bool stepShare(int step, int &start, int &span) const override;
    const char *relayName() const override { return "RecordedAudioExportCommand"; }

private:
    QDir pcFolder;
    QString wantedName;
};

}
