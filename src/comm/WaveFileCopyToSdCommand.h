// Brings a PC WAV file into the card's playback format (16-bit stereo, 44.1 kHz), stores it on the
// card under a generated name and records it in the card catalogue.
#pragma once

#include "audio/ResamplingQuality.h"
#include "audio/WaveConverter.h"
#include "comm/FileCopyCommand.h"

#include <QDir>

#include <functional>
#include <memory>

namespace qel::vkpr::audio {
class CardStore;
struct WaveFormat;
}
namespace qel::vkpr::file {
class ScratchFolder;
}

namespace qel::vkpr::comm {

class WaveFileCopyToSdCommand : public FileCopyCommand
{
    Q_OBJECT

public:
    // Steps of the run, for the progress shares.
    enum Step : int {
        CanonicalCopy = 0,
        ReadHeader = 1,
        BitDepth = 2,
        Channels = 3,
        SampleRate = 4,
        Normalise = 5,
        ConversionsDone = 6,
        CopyToDestination = 7,
    };
    static constexpr int MaxSeconds = 6000;

    // `targetSlot`: the play-only entry to replace; any number beyond the last one appends.
    WaveFileCopyToSdCommand(const QString &sourcePath, const QDir &cardFolder, int targetSlot = -1,
                            QObject *parent = nullptr);
    ~WaveFileCopyToSdCommand() override;

    void setResamplingQuality(audio::ResamplingQuality quality) { converter.setResamplingQuality(quality); }
    audio::WaveConverter &waveConverter() { return converter; }
    QString cardFileName() const { return cardName; }

signals:
    // Overall progress as (percent, 100).
    void progress2(int value, int total);

public slots:
    void relayConvertProgressInfo(double current);

protected:
    void run() override;
    bool reportsBytes() const override { return false; }
    void discardDestination() override;
    // The run between the checks and the end; its intermediates live in `scratch`.
    void convertAndStore();

    virtual void prepareAudio();
    virtual void copyToDestination();
    virtual void registerOnCard(const audio::WaveFormat &prepared);
    virtual QDir destinationFolder() const { return cardFolder; }
    virtual bool usesCatalogue() const { return true; }
    // Progress table row of a step: start and span in percent; false for steps without a share.
    virtual bool stepShare(int step, int &start, int &span) const;
    virtual const char *relayName() const { return "WaveFileCopyToSdCommand"; }

    // A new intermediate file in this run's private folder; throws FileWriteError.
    QString newTemporaryFile();
    // Writes `format`'s audio from `path` as a canonical WAV file (44-byte header, frames without
    // padding, nothing after the data); the new file becomes `current`.
    void writeCanonical(const QString &path, const audio::WaveFormat &format);
    // Runs one conversion from `current` into a new temporary file; on success `current` moves on.
    void convertStep(int step, const std::function<int(const QString &, const QString &)> &conversion);
    static CommandErrorCode::T errorFor(int conversionResult);
    // The size of a 16-bit stereo 44.1 kHz result of `format`, header included.
    static quint64 convertedSize(const audio::WaveFormat &format);

    QDir cardFolder;
    QString cardName;
    int targetSlot;
    int currentStep = ReadHeader;
    QString current;   // the file the next step reads
    QString replacing; // the card file of the target slot, taken when the run starts
    audio::WaveConverter converter;
    std::unique_ptr<audio::CardStore> store;
    file::ScratchFolder *scratch = nullptr; // valid while the run lasts
};

}
