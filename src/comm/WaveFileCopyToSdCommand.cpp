// The shared run of the audio commands and the copy onto the card.
#include "comm/WaveFileCopyToSdCommand.h"

#include "app/DiskUtil.h"
#include "audio/CardAudioControlFile.h"
#include "audio/CardFileAttributes.h"
#include "audio/ConversionResult.h"
#include "audio/WaveFormat.h"
#include "file/FileResult.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace qel::vkpr::comm {

namespace {
constexpr int CanonicalChunk = 1 << 16;
constexpr int ProgressEveryChunks = 16;
constexpr quint32 CardRate = 44100;
constexpr quint32 OtherCardRate = 42819;
}

WaveFileCopyToSdCommand::WaveFileCopyToSdCommand(const QString &sourcePath, const QDir &cardFolder, int targetSlot,
                                                 QObject *parent)
    : FileCopyCommand(sourcePath, cardFolder, QString(), QString(), NoByteLimit, parent)
    , cardFolder(cardFolder)
    , targetSlot(targetSlot)
{
    converter.setControlSources([this] { return isAborted(); }, [this] { return isSuspended(); });
    connect(&converter, &audio::WaveConverter::progress, this, &WaveFileCopyToSdCommand::relayConvertProgressInfo,
            Qt::DirectConnection);
    connect(this, &FileCopyCommand::progressByDouble, this, &WaveFileCopyToSdCommand::relayConvertProgressInfo,
            Qt::DirectConnection);
}

WaveFileCopyToSdCommand::~WaveFileCopyToSdCommand() = default;

bool WaveFileCopyToSdCommand::stepShare(int step, int &start, int &span) const
{
    switch (step) {
    case CanonicalCopy: start = 0; span = 10; return true;
    case Channels: start = 10; span = 10; return true;
    case BitDepth: start = 20; span = 15; return true;
    case SampleRate: start = 35; span = 50; return true;
    case CopyToDestination: start = 85; span = 15; return true;
    default: return false;
    }
}

void WaveFileCopyToSdCommand::relayConvertProgressInfo(double fraction)
{
    int start = 0, span = 0;
    if (!stepShare(currentStep, start, span)) {
        qDebug("ineffective phase: %s::relayConvertProgressInfo", relayName());
        return;
    }
    const int value = int(start + qBound(0.0, fraction, 1.0) * span);
    emit progress2(value, 100);
    emit progress(value, 100);
}

QString WaveFileCopyToSdCommand::newTemporaryFile()
{
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        throw CommandErrorCode::FileWriteError;
    const QString path = file->fileName();
    temporaries.push_back(std::move(file));
    return path;
}

CommandErrorCode::T WaveFileCopyToSdCommand::errorFor(int result)
{
    switch (result) {
    case audio::ConversionResult::Cancelled: return CommandErrorCode::Cancelled;
    case audio::ConversionResult::NotReadable:
    case audio::ConversionResult::Unsupported: return CommandErrorCode::FileFormatError;
    case audio::ConversionResult::CannotOpenInput: return CommandErrorCode::FileReadError;
    default: return CommandErrorCode::FileWriteError;
    }
}

void WaveFileCopyToSdCommand::convertStep(int step, const std::function<int(const QString &, const QString &)> &conversion)
{
    currentStep = step;
    const QString out = newTemporaryFile();
    const int result = conversion(current, out);
    if (result == audio::ConversionResult::NothingToDo) {
        temporaries.back()->remove();
        return;
    }
    if (result != audio::ConversionResult::Converted)
        throw errorFor(result);
    // The previous intermediate is no longer needed (the source itself is never removed).
    for (auto &t : temporaries) {
        if (t->fileName() == current)
            t->remove();
    }
    current = out;
}

quint64 WaveFileCopyToSdCommand::convertedSize(const audio::WaveFormat &format)
{
    const quint64 frames = format.frames();
    const quint64 outFrames = format.sampleRate == CardRate ? frames : frames * CardRate / format.sampleRate + 2;
    return outFrames * 4 + audio::WaveFormat::CanonicalHeaderSize;
}

void WaveFileCopyToSdCommand::run()
{
    {
        QFile probe(source);
        if (!probe.open(QIODevice::ReadOnly))
            throw CommandErrorCode::FileReadError;
    }
    {
        // A write-protected card shows here, before anything is converted.
        QTemporaryFile probe(destinationFolder().filePath(QStringLiteral("qt_temp.XXXXXX")));
        if (!probe.open())
            throw CommandErrorCode::FileWriteError;
    }
    if (usesCatalogue()) {
        catalogue = std::make_unique<file::CardAudioControlFile>(cardFolder);
        const int loaded = catalogue->load();
        if (loaded == file::FileResult::CannotRead)
            throw CommandErrorCode::FileReadError;
        if (loaded != file::FileResult::Success)
            throw CommandErrorCode::FileFormatError;
        if (catalogue->entries().size() >= file::CardAudioControlFile::MaxEntries)
            throw CommandErrorCode::FileWriteError;
    }
    audio::WaveFormat format;
    const int read = format.read(source);
    if (read != audio::WaveFormat::Accepted)
        throw read == audio::WaveFormat::CannotOpen ? CommandErrorCode::FileReadError : CommandErrorCode::FileFormatError;
    // An empty recording has nothing to play.
    if (format.seconds() >= quint32(MaxSeconds) || format.frames() == 0)
        throw CommandErrorCode::FileFormatError;
    if (etc::diskSpace(destinationFolder()).freeBytes < convertedSize(format))
        throw CommandErrorCode::FileWriteError;

    prepareAudio();

    audio::WaveFormat prepared;
    if (prepared.read(current) != audio::WaveFormat::Accepted || prepared.bitsPerSample != 16
        || prepared.channels != 2 || prepared.blockAlign != 4
        || (prepared.sampleRate != CardRate && prepared.sampleRate != OtherCardRate)
        || prepared.seconds() >= quint32(MaxSeconds))
        throw CommandErrorCode::FileFormatError;

    currentStep = CopyToDestination;
    copyToDestination();
    registerOnCard(prepared);
}

void WaveFileCopyToSdCommand::prepareAudio()
{
    currentStep = CanonicalCopy;
    audio::WaveFormat format;
    if (format.read(source) != audio::WaveFormat::Accepted)
        throw CommandErrorCode::FileFormatError;
    const QString canonical = newTemporaryFile();
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly) || !in.seek(format.dataOffset))
            throw CommandErrorCode::FileReadError;
        QFile out(canonical);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw CommandErrorCode::FileWriteError;
        if (out.write(format.canonicalHeader()) != audio::WaveFormat::CanonicalHeaderSize)
            throw CommandErrorCode::FileWriteError;
        // Only the data part: chunks after it are left behind.
        qint64 done = 0;
        int chunk = 0;
        while (done < qint64(format.dataSize)) {
            const QByteArray bytes = in.read(qMin<qint64>(CanonicalChunk, qint64(format.dataSize) - done));
            if (bytes.isEmpty())
                throw CommandErrorCode::FileReadError;
            if (out.write(bytes) != bytes.size())
                throw CommandErrorCode::FileWriteError;
            done += bytes.size();
            if (chunk++ % ProgressEveryChunks == 0)
                emit progressByDouble(double(done) / double(format.dataSize));
            if (cancellationTest())
                throw CommandErrorCode::Cancelled;
        }
    }
    current = canonical;
    convertStep(Channels, [this](const QString &in, const QString &out) { return converter.convertChannelsToStereo(in, out); });
    convertStep(BitDepth, [this](const QString &in, const QString &out) { return converter.convertBitsPerSample(in, out, 16); });
    convertStep(SampleRate, [this](const QString &in, const QString &out) { return converter.convertSamplingRate(in, out, CardRate); });
    currentStep = ConversionsDone;
}

void WaveFileCopyToSdCommand::copyToDestination()
{
    do {
        cardName = QStringLiteral("_%1.WV7").arg(QUuid::createUuid().toString().mid(1, 7).toUpper());
    } while (QFileInfo::exists(cardFolder.filePath(cardName)));
    target = cardFolder.filePath(cardName);
    written = target;
    copyFile(current, target, NoByteLimit);
    if (!audio::CardFileAttributes::protect(target))
        throw CommandErrorCode::FileWriteError;
}

void WaveFileCopyToSdCommand::registerOnCard(const audio::WaveFormat &prepared)
{
    const file::CardAudioControlFile::Entry entry = catalogue->entryFor(cardName, prepared, source);
    const file::CardAudioControlFile::Entry *old = catalogue->playOnlyEntry(targetSlot);
    const QString oldFile = old ? cardFolder.filePath(old->fileName()) : QString();
    if (old)
        catalogue->replacePlayOnly(targetSlot, entry);
    else
        catalogue->append(entry);
    // From here the copy is either recorded or undone; a late cancel cannot split the two.
    setCancelEnabled(false);
    if (cancellationTest())
        throw CommandErrorCode::Cancelled;
    if (catalogue->save() != file::FileResult::Success)
        throw CommandErrorCode::FileWriteError;
    written.clear();
    // Only once the catalogue no longer names it: a failed save keeps the card as it was.
    if (!oldFile.isEmpty()) {
        audio::CardFileAttributes::makeWritable(oldFile);
        QFile::remove(oldFile);
    }
}

void WaveFileCopyToSdCommand::discardDestination()
{
    if (written.isEmpty() || !QFileInfo::exists(written))
        return;
    audio::CardFileAttributes::makeWritable(written);
    QFile::remove(written);
}

}
