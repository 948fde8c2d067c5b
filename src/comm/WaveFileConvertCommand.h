// Brings a WAV file into the card's playback format and writes it to a chosen path on the PC,
// through the same preparation as a copy onto the card.
#pragma once

#include "comm/WaveFileCopyToSdCommand.h"

namespace qel::vkpr::comm {

class WaveFileConvertCommand : public WaveFileCopyToSdCommand
{
    Q_OBJECT

public:
    // `outputPath` must not exist yet; it is written only by a successful run.
    WaveFileConvertCommand(const QString &sourcePath, const QString &outputPath, QObject *parent = nullptr);

protected:
    void copyToDestination() override;
    void registerOnCard(const audio::WaveFormat &) override {}
    QDir destinationFolder() const override;
    bool usesCatalogue() const override { return false; }

private:
    QString outputPath;
};

}
