// The demo's card: generated tones, so that nothing is copied from elsewhere.
#include "DemoCard.h"

#include "audio/CardAudioControlFile.h"
#include "audio/WaveFormat.h"
#include "file/NewFile.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace qel::vkpr::demo {

namespace {

// Builds a whole WAV file: a 16-bit sine at peak 9000, with the same sample written to every
// channel, placed behind a canonical header sized for the sample bytes.
QByteArray tone(double frequency, int rate, int channels, int frames)
{
    QByteArray data;
    // Two bytes per sample per channel. For example, 48000*3 mono frames reserve 288000 bytes.
    data.reserve(frames * channels * 2);
    for (int i = 0; i < frames; ++i) {
        // The fade stays at 1 until the last `rate` frames, then falls linearly toward 0. With
        // rate 44100, the frame 22050 before the end gets 0.5.
        const double fade = qMin(1.0, double(frames - i) / rate);
        const qint16 v = qint16(9000 * fade * std::sin(2 * M_PI * frequency * i / rate));
        for (int c = 0; c < channels; ++c)
            data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    }
    return audio::WaveFormat::canonicalHeader(quint32(data.size()), quint32(rate), 16, quint16(channels)) + data;
}

bool write(const QString &path, const QByteArray &bytes)
{
    // True only when NewFile reports Success. Replace mode lets an existing file be overwritten.
    return file::NewFile::write(path, bytes, file::NewFile::Mode::Replace) == file::NewFile::Status::Success;
}

}

void DemoCard::fill(const QString &cardDirectory, const QString &waveFolder)
{
    QDir().mkpath(waveFolder);
    const QString pad = QDir(waveFolder).filePath(QStringLiteral("Warm Pad.wav"));
    // An existing file is left as it is, so repeated runs keep whatever is there.
    if (!QFile::exists(pad))
        write(pad, tone(220, 48000, 1, 48000 * 3));
    // Longer than the card's names: the Audio page shows what the card will call it.
    const QString strings = QDir(waveFolder).filePath(QStringLiteral("Evening Strings Ensemble.wav"));
    if (!QFile::exists(strings))
        write(strings, tone(165, 44100, 2, 44100 * 2));

    // An empty card directory means the WAVE files are made but no card is.
    if (cardDirectory.isEmpty())
        return;
    const QDir folder = file::CardAudioControlFile::cardFolder(cardDirectory);
    file::CardAudioControlFile catalogue{folder};
    // An existing catalogue means the card is already filled, so nothing is touched. A folder that
    // cannot be created also stops the work here.
    if (QFile::exists(catalogue.path()) || !QDir().mkpath(folder.path()))
        return;
    const int frames = 44100 * 4;
    // If the recording cannot be written, no catalogue is saved, so the next run finds no
    // catalogue and tries again.
    if (!write(folder.filePath(QStringLiteral("REC00001.WAV")), tone(330, 44100, 2, frames)))
        return;
    file::CardAudioControlFile::Entry rec;
    rec.name = QStringLiteral("REC00001");
    rec.suffix = QStringLiteral("WAV");
    rec.kind = file::CardAudioControlFile::RecPlay;
    // Four bytes per frame (2 channels times 16 bits). The 176400 frames give 705600 bytes, which
    // counts the sample data without the header.
    rec.dataSize = frames * 4;
    rec.seconds = 4;
    rec.displayName = QStringLiteral("Take 1");
    catalogue.append(rec);
    // Saved last, so a catalogue on disk means the recording was written first.
    catalogue.save();
}

}
