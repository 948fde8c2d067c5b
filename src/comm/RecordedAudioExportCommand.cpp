// Export of a card recording: its data part, the card rate, the peak raised to full scale.
#include "comm/RecordedAudioExportCommand.h"

#include "audio/WaveFormat.h"


namespace qel::vkpr::comm {

// The base command is given an empty folder and -1; the destination comes instead from pcFolder,
// through destinationFolder(), and from wantedName in copyToDestination().
RecordedAudioExportCommand::RecordedAudioExportCommand(const QString &recordingPath, const QDir &pcFolder,
                                                       const QString &wantedName, QObject *parent)
    : WaveFileCopyToSdCommand(recordingPath, QDir(), -1, parent), pcFolder(pcFolder), wantedName(wantedName)
{
}

// The four shares cover 0 to 100 without gaps (0–5, 5–75, 75–95, 95–100), so the rate conversion
// gets most of the bar. Any other step, such as ReadHeader, has no share and returns false.
bool RecordedAudioExportCommand::stepShare(int step, int &start, int &span) const
{
    switch (step) {
    case CanonicalCopy: start = 0; span = 5; return true;
    case SampleRate: start = 5; span = 70; return true;
    case Normalise: start = 75; span = 20; return true;
    case CopyToDestination: start = 95; span = 5; return true;
    default: return false;
    }
}

void RecordedAudioExportCommand::prepareAudio()
{
    currentStep = ReadHeader;
    audio::WaveFormat format;
    const int read = format.read(source);
    // Every result but Accepted stops the export: CannotOpen is thrown as a read error, any other
    // refusal as a format error.
    if (read != audio::WaveFormat::Accepted)
        throw read == audio::WaveFormat::CannotOpen ? CommandErrorCode::FileReadError : CommandErrorCode::FileFormatError;
    // The data part alone, as a canonical file: chunks after it are left out.
    currentStep = CanonicalCopy;
    writeCanonical(source, format);
    convertStep(SampleRate, [this](const QString &in, const QString &out) { return converter.convertSamplingRate(in, out, 44100); });
    convertStep(Normalise, [this](const QString &in, const QString &out) { return converter.normalizePeak(in, out); });
    currentStep = ConversionsDone;
}

void RecordedAudioExportCommand::copyToDestination()
{
    target = freeTargetPath(pcFolder, wantedName, QStringLiteral(".WAV"));
    copyFile(current, target, NoByteLimit);
}

}
