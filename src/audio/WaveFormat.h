// The format of a PCM WAV file as its chunk walk finds it, and the canonical 44-byte header.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace qel::vkpr::audio {

struct WaveFormat
{
    // Results of read().
    enum ReadResult : int { Accepted = 0, Rejected = 1, CannotOpen = 2 };
    static constexpr int CanonicalHeaderSize = 44;

    quint32 dataSize = 0;       // bytes of the "data" chunk's content
    quint32 sampleRate = 0;     // frames per second
    quint32 dataOffset = 0;     // file position of the first data byte
    quint32 dataEnd = 0;        // file position of the last data byte (dataOffset + dataSize - 1)
    quint16 bitsPerSample = 0;
    quint16 blockAlign = 0;     // bytes per frame
    quint16 channels = 0;
    quint32 formatPosition = 0; // file position of the "fmt " chunk's content

    int read(const QString &path);
    int read(QIODevice &device);

    int bytesPerSample() const { return (bitsPerSample + 7) / 8; }
    quint32 frames() const { return blockAlign ? dataSize / blockAlign : 0; }
    // Whole seconds of audio (integer divisions, as the card catalogue counts them).
    quint32 seconds() const { return sampleRate ? frames() / sampleRate : 0; }

    static QByteArray canonicalHeader(quint32 dataSize, quint32 sampleRate, quint16 bitsPerSample, quint16 channels);
    QByteArray canonicalHeader() const;
};

}
