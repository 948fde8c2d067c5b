// Plain file copy with progress, suspend and cancel.
#include "comm/FileCopyCommand.h"

#include "app/DiskUtil.h"
#include "file/NewFile.h"

#include <QFile>
#include <QThread>

#include <exception>

namespace qel::vkpr::comm {

namespace {
// Each read takes 102400 bytes (100 KiB).
constexpr qint64 CopyChunk = 102400;
// Progress goes out on chunks 0, 16, 32 and so on, which keeps the signal rate down on large
// files.
constexpr int ProgressEveryChunks = 16;
constexpr int SuspendPollMs = 100;
}

FileCopyCommand::FileCopyCommand(const QString &sourcePath, const QDir &targetDirectory, const QString &wantedBaseName,
                                 const QString &extension, quint64 byteLimit, QObject *parent)
    : AbstractCommand(nullptr, parent)
    , source(sourcePath)
    , byteLimit(byteLimit)
    , targetDirectory(targetDirectory)
    , wantedBaseName(wantedBaseName)
    , extension(extension)
{
}

QString FileCopyCommand::freeTargetPath(const QDir &directory, const QString &baseName, const QString &extension)
{
    // The name is trimmed before and after sanitising; the extension is added afterwards, and
    // uniqueFileName then picks a name that is free in the directory.
    const QString name = etc::safeFileName(baseName.trimmed()).trimmed() + extension;
    return directory.filePath(etc::uniqueFileName(directory, name));
}

bool FileCopyCommand::cancellationTest() const
{
    // The wait also ends on abort, so cancelling a suspended copy does not hang.
    while (isSuspended() && !isAborted())
        QThread::msleep(SuspendPollMs);
    return isAborted();
}

void FileCopyCommand::copyFile(const QString &from, const QString &to, quint64 limit)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw CommandErrorCode::FileReadError;
    file::NewFile out(to);
    if (!out.open())
        throw CommandErrorCode::FileWriteError;
    // A file of 250000 bytes with no limit is read as 102400, 102400 and then 45200 bytes. A limit
    // of 100000 reads one 100000-byte chunk.
    const quint64 total = qMin<quint64>(quint64(in.size()), limit);
    quint64 done = 0;
    int chunk = 0;
    while (done < total) {
        const QByteArray bytes = in.read(qint64(qMin<quint64>(total - done, CopyChunk)));
        // An empty read before the total is reached means the file ended early or the read failed.
        if (bytes.isEmpty())
            throw CommandErrorCode::FileReadError;
        if (!out.write(bytes))
            throw CommandErrorCode::FileWriteError;
        done += quint64(bytes.size());
        if (chunk++ % ProgressEveryChunks == 0) {
            if (reportsBytes())
                emit progress(int(qMin<quint64>(done, INT_MAX)), int(qMin<quint64>(total, INT_MAX)));
            emit progressByDouble(total ? double(done) / double(total) : 1.0);
        }
        // Cancel is checked after every chunk, so the copy stops within at most 100 KiB of
        // writing.
        if (cancellationTest())
            throw CommandErrorCode::Cancelled;
    }
    // written is set only after the commit succeeds, so discardDestination can remove only a file
    // that was actually put in place.
    if (out.commit() != file::NewFile::Status::Success)
        throw CommandErrorCode::FileWriteError;
    written = to;
    if (reportsBytes())
        emit progress(int(qMin<quint64>(total, INT_MAX)), int(qMin<quint64>(total, INT_MAX)));
    emit progressByDouble(1.0);
}

void FileCopyCommand::run()
{
    // The target path is chosen before copying, so result() reports it even when the copy fails.
    target = freeTargetPath(targetDirectory, wantedBaseName, extension);
    copyFile(source, target, byteLimit);
}

void FileCopyCommand::step()
{
    try {
        run();
    } catch (CommandErrorCode::T code) {
        errorCode = code;
    } catch (const std::exception &) {
        errorCode = CommandErrorCode::FileWriteError;
    }
    // A cancel that came after the last chunk still undoes the copy.
    if (errorCode != CommandErrorCode::NoError)
        discardDestination();
    // Cleared on success too, so a later call to discardDestination cannot delete the finished
    // copy.
    written.clear();
    stop();
}

void FileCopyCommand::discardDestination()
{
    // Empty when the failure came before the commit; according to copyFile's contract, nothing is
    // then left at the destination.
    if (!written.isEmpty())
        QFile::remove(written);
    written.clear();
}

QVariant FileCopyCommand::result() const
{
    FileCopyCommandResult r;
    r.result = errorCode;
    r.source = source;
    r.target = target;
    return QVariant::fromValue(r);
}

}
