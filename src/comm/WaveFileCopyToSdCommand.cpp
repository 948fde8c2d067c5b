// The shared run of the audio commands and the copy onto the card.
#include "comm/WaveFileCopyToSdCommand.h"

#include "app/DiskUtil.h"
#include "audio/CardAudioControlFile.h"
#include "audio/CardStore.h"
#include "audio/ConversionResult.h"
#include "audio/WaveFormat.h"
#include "file/FileResult.h"
#include "file/NewFile.h"
#include "file/ScratchFolder.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace qel::vkpr::comm {

namespace {
// CanonicalChunk is writeCanonical's read size in bytes (65536), ProgressEveryChunks spaces its
// progress signals, and CardRate is the rate the conversion aims at and convertedSize counts with.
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
    // The converter gets this command's abort and suspend tests, so a cancel or pause reaches it
    // while it converts.
    converter.setControlSources([this] { return isAborted(); }, [this] { return isSuspended(); });
    // The converter's progress and this command's fraction progress both go through one slot,
    // which maps them onto the current step's share; direct connections call it in the emitting
    // thread.
    connect(&converter, &audio::WaveConverter::progress, this, &WaveFileCopyToSdCommand::relayConvertProgressInfo,
            Qt::DirectConnection);
    connect(this, &FileCopyCommand::progressByDouble, this, &WaveFileCopyToSdCommand::relayConvertProgressInfo,
            Qt::DirectConnection);
}

WaveFileCopyToSdCommand::~WaveFileCopyToSdCommand() = default;

bool WaveFileCopyToSdCommand::stepShare(int step, int &start, int &span) const
{
    // The shares add up to 100 in the order prepareAudio runs: canonical copy 0–10, channels
    // 10–20, bit depth 20–35, sample rate 35–85, copy 85–100.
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
    // Steps without a share (ReadHeader, Normalise, ConversionsDone) only log and send no
    // progress.
    if (!stepShare(currentStep, start, span)) {
        qDebug("ineffective phase: %s::relayConvertProgressInfo", relayName());
        return;
    }
    // During SampleRate a fraction of 0.5 gives 35 + 0.5 × 50 = 60; fractions outside 0..1 are
    // clamped first.
    const int value = int(start + qBound(0.0, fraction, 1.0) * span);
    emit progress2(value, 100);
    emit progress(value, 100);
}

QString WaveFileCopyToSdCommand::newTemporaryFile()
{
    // Outside run's conversion there is no scratch folder, so no path can be made and the step
    // fails.
    const QString path = scratch ? scratch->newPath(QStringLiteral("audio.wav")) : QString();
    if (path.isEmpty())
        throw CommandErrorCode::FileWriteError;
    return path;
}

CommandErrorCode::T WaveFileCopyToSdCommand::errorFor(int result)
{
    // Cancelled, unreadable or unsupported, and unopenable inputs get their own codes; every other
    // result counts as a write failure.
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
    // NothingToDo means the input already fits: the unused output is deleted and current stays, so
    // the next step reads the same file.
    if (result == audio::ConversionResult::NothingToDo) {
        QFile::remove(out);
        return;
    }
    if (result != audio::ConversionResult::Converted)
        throw errorFor(result);
    // The previous intermediate is no longer needed (the source itself is never removed).
    if (current != source)
        QFile::remove(current);
    current = out;
}

quint64 WaveFileCopyToSdCommand::convertedSize(const audio::WaveFormat &format)
{
    const quint64 frames = format.frames();
    // Resampled lengths are rounded down and given two spare frames, and each frame is 4 bytes
    // (two 16-bit samples). For example, 48000 frames at 48000 Hz give 44100 + 2 = 44102 frames,
    // or 176408 bytes plus the header.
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
        // Never committed, so it replaces nothing, whatever the folder holds.
        file::NewFile probe(destinationFolder().filePath(QStringLiteral("probe")), file::NewFile::Mode::Replace);
        if (!probe.open())
            throw CommandErrorCode::FileWriteError;
    }
    // Only the card copy keeps a catalogue; it must load cleanly and have room for one more entry.
    if (usesCatalogue()) {
        store = std::make_unique<audio::CardStore>(cardFolder);
        const int loaded = store->load();
        if (loaded == file::FileResult::CannotRead)
            throw CommandErrorCode::FileReadError;
        if (loaded != file::FileResult::Success)
            throw CommandErrorCode::FileFormatError;
        if (store->entries().size() >= file::CardAudioControlFile::MaxEntries)
            throw CommandErrorCode::FileWriteError;
        // The slot is remembered by the file it names: the catalogue may change during the conversion.
        const int index = store->current().indexOf(true, targetSlot);
        if (index >= 0 && audio::CardStore::isReadable(store->entries().at(index)))
            replacing = store->entries().at(index).fileName();
        store->removeLeftovers();
    }
    audio::WaveFormat format;
    const int read = format.read(source);
    // A file that cannot be opened counts as FileReadError, and any other rejection as
    // FileFormatError.
    if (read != audio::WaveFormat::Accepted)
        throw read == audio::WaveFormat::CannotOpen ? CommandErrorCode::FileReadError : CommandErrorCode::FileFormatError;
    // An empty recording has nothing to play.
    if (format.seconds() >= quint32(MaxSeconds) || format.frames() == 0)
        throw CommandErrorCode::FileFormatError;
    // The free space must hold the finished file as convertedSize estimates it from the source
    // header; intermediates live in the scratch folder and are not counted here.
    if (etc::diskSpace(destinationFolder()).freeBytes < convertedSize(format))
        throw CommandErrorCode::FileWriteError;

    // The intermediates of this run, gone when it ends however it ends.
    file::ScratchFolder::removeLeftovers();
    file::ScratchFolder folder;
    if (!folder.isValid())
        throw CommandErrorCode::FileWriteError;
    // scratch points at the local folder only while that folder exists. It is cleared on both the
    // normal and the throwing exit, before the folder is destroyed, so a later newTemporaryFile
    // fails instead of reaching a folder that is gone.
    scratch = &folder;
    try {
        convertAndStore();
    } catch (...) {
        scratch = nullptr;
        throw;
    }
    scratch = nullptr;
}

void WaveFileCopyToSdCommand::convertAndStore()
{
    prepareAudio();

    audio::WaveFormat prepared;
    // The result is read back and checked: 16-bit stereo, 4 bytes per frame, either accepted rate
    // and still under MaxSeconds. Anything else ends as FileFormatError before the destination is
    // written.
    if (prepared.read(current) != audio::WaveFormat::Accepted || prepared.bitsPerSample != 16
        || prepared.channels != 2 || prepared.blockAlign != 4
        || (prepared.sampleRate != CardRate && prepared.sampleRate != OtherCardRate)
        || prepared.seconds() >= quint32(MaxSeconds))
        throw CommandErrorCode::FileFormatError;

    currentStep = CopyToDestination;
    copyToDestination();
    registerOnCard(prepared);
}

void WaveFileCopyToSdCommand::writeCanonical(const QString &path, const audio::WaveFormat &format)
{
    const QString canonical = newTemporaryFile();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(format.dataOffset))
        throw CommandErrorCode::FileReadError;
    QFile out(canonical);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CommandErrorCode::FileWriteError;
    // A frame may carry padding after its samples; the card's format has none, so only the samples
    // are copied and the header counts them alone.
    const qint64 frameBytes = qint64(format.channels) * format.bytesPerSample();
    const bool padded = format.blockAlign > frameBytes;
    // Example: 24-bit stereo with blockAlign 8 has frameBytes 6, so 1000 frames read 8000 bytes
    // and write 6000, which the header reports as the data size.
    const qint64 total = padded ? qint64(format.frames()) * format.blockAlign : qint64(format.dataSize);
    const quint32 outSize = padded ? quint32(qint64(format.frames()) * frameBytes) : format.dataSize;
    if (out.write(audio::WaveFormat::canonicalHeader(outSize, format.sampleRate, format.bitsPerSample, format.channels))
        != audio::WaveFormat::CanonicalHeaderSize)
        throw CommandErrorCode::FileWriteError;
    // Whole frames per chunk, so that a frame never straddles two reads.
    const qint64 chunkBytes = padded ? qMax<qint64>(1, CanonicalChunk / format.blockAlign) * format.blockAlign : CanonicalChunk;
    qint64 done = 0;
    int chunk = 0;
    while (done < total) {
        QByteArray bytes = in.read(qMin<qint64>(chunkBytes, total - done));
        // An empty read, or a padded read that is not whole frames, means the data is shorter than
        // the header states.
        if (bytes.isEmpty() || (padded && bytes.size() % format.blockAlign != 0))
            throw CommandErrorCode::FileReadError;
        done += bytes.size();
        if (padded) {
            QByteArray samples;
            samples.reserve(int(bytes.size() / format.blockAlign * frameBytes));
            for (int at = 0; at < bytes.size(); at += format.blockAlign)
                samples.append(bytes.constData() + at, int(frameBytes));
            bytes = samples;
        }
        if (out.write(bytes) != bytes.size())
            throw CommandErrorCode::FileWriteError;
        // Progress goes out on chunks 0, 16, 32 and so on, and cancellation is tested after every
        // chunk.
        if (chunk++ % ProgressEveryChunks == 0)
            emit progressByDouble(double(done) / double(total));
        if (cancellationTest())
            throw CommandErrorCode::Cancelled;
    }
    if (!out.flush())
        throw CommandErrorCode::FileWriteError;
    current = canonical;
}

void WaveFileCopyToSdCommand::prepareAudio()
{
    currentStep = CanonicalCopy;
    audio::WaveFormat format;
    if (format.read(source) != audio::WaveFormat::Accepted)
        throw CommandErrorCode::FileFormatError;
    writeCanonical(source, format);
    // Each conversion reads current and may replace it, so the order is fixed: channels, then bit
    // depth, then rate, matching the progress table.
    convertStep(Channels, [this](const QString &in, const QString &out) { return converter.convertChannelsToStereo(in, out); });
    convertStep(BitDepth, [this](const QString &in, const QString &out) { return converter.convertBitsPerSample(in, out, 16); });
    convertStep(SampleRate, [this](const QString &in, const QString &out) { return converter.convertSamplingRate(in, out, CardRate); });
    currentStep = ConversionsDone;
}

void WaveFileCopyToSdCommand::copyToDestination()
{
    // The name comes from the store; once the file is copied it is protected, and a failed protect
    // fails the command.
    cardName = store->freeAudioName();
    target = store->pathOf(cardName);
    copyFile(current, target, NoByteLimit);
    if (!store->protect(cardName))
        throw CommandErrorCode::FileWriteError;
}

void WaveFileCopyToSdCommand::registerOnCard(const audio::WaveFormat &prepared)
{
    // From here the copy is either recorded or undone; a late cancel cannot split the two.
    setCancelEnabled(false);
    // A cancel that arrived before cancelling was disabled still stops here, while the copy can
    // yet be discarded.
    if (cancellationTest())
        throw CommandErrorCode::Cancelled;
    // add receives the source path and the file found at start for the target slot, which is empty
    // when none was found.
    switch (store->add(cardName, prepared, source, replacing)) {
    case audio::CardStore::Result::Done: break;
    case audio::CardStore::Result::CatalogueUnreadable: throw CommandErrorCode::FileReadError;
    default: throw CommandErrorCode::FileWriteError;
    }
    // With written empty, discardDestination's store branch no longer matches this file, so the
    // recorded copy stays.
    written.clear();
}

void WaveFileCopyToSdCommand::discardDestination()
{
    // The card file is protected as soon as it is in place; the store lifts that to remove it.
    if (store && !written.isEmpty() && QFileInfo(written).fileName() == cardName) {
        store->discard(cardName);
        written.clear();
        return;
    }
    FileCopyCommand::discardDestination();
}

}
