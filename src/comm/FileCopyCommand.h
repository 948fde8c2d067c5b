// Copies one file into a folder under a free name, with progress and cancel; the base of the
// audio commands, which share its copy routine.
#pragma once

#include "comm/AbstractCommand.h"
#include "comm/FileCopyCommandResult.h"

#include <QDir>
#include <QString>

namespace qel::vkpr::comm {

class FileCopyCommand : public AbstractCommand
{
    Q_OBJECT

public:
    static constexpr quint64 NoByteLimit = ~quint64(0);

    // Copies at most `byteLimit` bytes of `sourcePath` to a file named `wantedBaseName` + `extension`
    // (made safe and unique) in `targetDirectory`.
    FileCopyCommand(const QString &sourcePath, const QDir &targetDirectory, const QString &wantedBaseName,
                    const QString &extension, quint64 byteLimit = NoByteLimit, QObject *parent = nullptr);

    QString sourcePath() const { return source; }
    QString targetPath() const { return target; }

signals:
    // Fraction of the current copy.
    void progressByDouble(double fraction);

protected:
    void step() override;
    QVariant result() const override;
    bool clearsInputAtStart() const override { return false; }

    // The whole run; throws a CommandErrorCode::T on failure.
    virtual void run();
    // Copies in 100 KiB chunks into a new file `to`, written beside it and moved into place only when
    // complete (never over an existing file); throws FileReadError, FileWriteError or Cancelled.
    // A failed copy leaves nothing under `to`.
    void copyFile(const QString &from, const QString &to, quint64 limit);
    // Waits while suspended (100 ms polls); then whether cancel was requested.
    bool cancellationTest() const;
    // A free path in `directory` for `baseName` + `extension`, after the local views' name rule.
    static QString freeTargetPath(const QDir &directory, const QString &baseName, const QString &extension);
    // Removes what a failed or cancelled run wrote (the file in `written`, if any).
    virtual void discardDestination();
    // Whether byte counts go out through progress(int, int); the audio commands report percent.
    virtual bool reportsBytes() const { return true; }

    QString source;
    QString target;
    QString written; // the destination file this run put in place, until the run succeeded
    quint64 byteLimit;
    QDir targetDirectory;
    QString wantedBaseName;
    QString extension;
};

}
