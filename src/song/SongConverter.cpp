// Converts Standard MIDI Files and older song files into the keyboard's song format.
#include "song/SongConverter.h"

#include "song/OlderSongImporter.h"
#include "song/SmfImporter.h"
#include "song/SongBuilder.h"
#include "song/SongEventSink.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstring>

namespace qel::vkpr::song {

namespace {

// The engine's working state is shared by every conversion; the mutex keeps them apart.
QMutex engineMutex;
// requestAbort sets this without the mutex. Each conversion clears it on start, so a request made
// before a conversion begins has no effect on it.
std::atomic<bool> abortFlag{false};
// Both buffers are shared by every conversion and used only under engineMutex.
uint8_t inputBuffer[SongConverter::BufferSize];
uint8_t outputBuffer[SongConverter::BufferSize];

// Only result and reason are set; name and song stay empty.
SongConverter::Output refuse(int result)
{
    SongConverter::Output out;
    out.result = result;
    out.reason = SongConverter::describe(result);
    return out;
}

} // namespace

// Only the suffix is checked, ignoring case: "Song.MID" gives StandardMidiFile, "a.cm2" gives
// OlderSongFile and "README" gives None. The contents are not looked at.
SongConverter::Kind SongConverter::kindForPath(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return Kind::None;
    const QString suffix = name.mid(dot + 1).toLower();
    if (suffix == QLatin1String("mid") || suffix == QLatin1String("smf"))
        return Kind::StandardMidiFile;
    if (suffix == QLatin1String("cmf") || suffix == QLatin1String("cm2"))
        return Kind::OlderSongFile;
    return Kind::None;
}

// Everything before the last dot gets ".CMF"; for example, "tune.v2.mid" gives "tune.v2.CMF",
// which is then cut to PendingNameLimit bytes.
QByteArray SongConverter::pendingNameFor(const QString &fileName)
{
    return (QFileInfo(fileName).completeBaseName() + QLatin1String(".CMF")).toLocal8Bit().left(PendingNameLimit);
}

// Takes the first 12 bytes, cuts them at the first dot and pads with zero bytes to exactly 12; for
// example, "tune.v2.CMF" gives "tune" and eight zero bytes.
QByteArray SongConverter::nameField(const QByteArray &pendingName)
{
    QByteArray name = pendingName.left(SongBuilder::NameSize);
    const int dot = name.indexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    name.append(QByteArray(SongBuilder::NameSize - name.size(), '\0'));
    return name;
}

void SongConverter::requestAbort()
{
    abortFlag.store(true);
}

QString SongConverter::describe(int result)
{
    switch (result) {
    case ConversionResult::Success: return QString();
    case ConversionResult::Malformed: return QCoreApplication::translate("SongConverter", "The file is damaged or not a song file this program reads.");
    case ConversionResult::Format2: return QCoreApplication::translate("SongConverter", "MIDI files of format 2 cannot be converted.");
    case ConversionResult::SongFull: return QCoreApplication::translate("SongConverter", "The song is too long for the keyboard's song format.");
    case ConversionResult::TooLarge:
        return QCoreApplication::translate("SongConverter", "The file is larger than %1 bytes and cannot be converted.").arg(BufferSize);
    case ConversionResult::ReadFailed: return QCoreApplication::translate("SongConverter", "The file cannot be read.");
    case ConversionResult::Aborted: return QCoreApplication::translate("SongConverter", "The conversion was cancelled.");
    default: return QCoreApplication::translate("SongConverter", "The conversion failed.");
    }
}

SongConverter::Output SongConverter::convertFile(const QString &path)
{
    const Kind kind = kindForPath(path);
    if (kind == Kind::None)
        return refuse(ConversionResult::Malformed);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(ConversionResult::ReadFailed);
    // The size is checked before reading so an oversized file is never loaded.
    if (file.size() > BufferSize)
        return refuse(ConversionResult::TooLarge);
    // Read one byte more than fits, in case the file grew since its size was taken.
    const QByteArray bytes = file.read(BufferSize + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(ConversionResult::ReadFailed);
    return convertBytes(bytes, kind, path);
}

// engineMutex is held for the whole conversion, so concurrent calls run one after another.
SongConverter::Output SongConverter::convertBytes(const QByteArray &bytes, Kind kind, const QString &fileName)
{
    if (bytes.size() > BufferSize)
        return refuse(ConversionResult::TooLarge);
    if (kind == Kind::None)
        return refuse(ConversionResult::Malformed);

    QMutexLocker lock(&engineMutex);
    abortFlag.store(false);
    // Zeroing both buffers means no bytes are left from an earlier conversion.
    std::memset(inputBuffer, 0, sizeof inputBuffer);
    std::memset(outputBuffer, 0, sizeof outputBuffer);
    std::memcpy(inputBuffer, bytes.constData(), size_t(bytes.size()));

    SongBuilder builder(outputBuffer, BufferSize);
    SongEventSink sink(builder);
    int result;
    QByteArray pendingName;
    // Only MIDI files get a name from the file name.
    if (kind == Kind::StandardMidiFile) {
        pendingName = pendingNameFor(fileName);
        SmfImporter importer(builder, sink);
        result = importer.run(inputBuffer, bytes.size(), abortFlag);
    } else {
        OlderSongImporter importer(builder, sink);
        result = importer.run(inputBuffer, bytes.size(), abortFlag);
    }
    // A failed conversion discards the partly built song.
    if (result != ConversionResult::Success)
        return refuse(result);

    Output out;
    out.result = result;
    if (!pendingName.isEmpty()) {
        out.name = nameField(pendingName);
        builder.setName(out.name);
    } else {
        // Older song files return the name bytes already in the output header.
        out.name = QByteArray(reinterpret_cast<const char *>(outputBuffer) + SongBuilder::NameOffset, SongBuilder::NameSize);
    }
    // finish() adds empty chunks for tracks never opened; the name was already written into the
    // header before it.
    const int size = builder.finish();
    out.song = QByteArray(reinterpret_cast<const char *>(outputBuffer), size);
    out.nearFull = builder.nearFull();
    return out;
}

}
