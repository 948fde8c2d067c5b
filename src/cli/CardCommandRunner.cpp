// The worker thread and progress line of the card commands.
#include "cli/CardCommandRunner.h"

#include "audio/CardStore.h"
#include "cli/CliError.h"
#include "cli/CommandFollower.h"
#include "comm/AudioWorker.h"
#include "comm/FileCopyCommand.h"
#include "file/FileResult.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

namespace qel::vkpr::cli {

// Runs one file-copy command on an AudioWorker and blocks until the command finishes, with a
// CommandFollower showing percent progress. run queues the command, connects to its finished
// signal from inside the queue callback, and spins a local event loop until that handler stores
// the result and quits. The other members repeat the card argument checks: the card folder,
// catalogue loading, entry numbers, readability and --quality, each throwing CliError. errorText
// turns a failed result's code into text.
comm::FileCopyCommandResult CardCommandRunner::run(comm::FileCopyCommand *command, const QString &label)
{
    comm::FileCopyCommandResult result;
    // Stays the result unless the finished handler overwrites it.
    result.result = comm::CommandErrorCode::FileWriteError;
    result.source = command->sourcePath();
    QEventLoop loop;
    // Set by the handler, so that a command finishing inside queue() does not leave exec waiting
    // for a quit that already happened.
    bool finished = false;
    {
        CommandFollower follower(label, CommandFollower::Units::Percent);
        QObject context;
        // The card's own worker, as in the window: no keyboard queue is involved.
        comm::AudioWorker worker;
        // The callback gets the queued command, so progress and the finished connection attach to
        // the object actually run.
        worker.queue(command, [&](comm::AbstractCommand *c) {
            follower.follow(c);
            // context is the receiver, so the handler cannot outlive the locals it captures.
            QObject::connect(c, qOverload<QVariant>(&comm::AbstractCommand::finished), &context,
                             [&](const QVariant &value) {
                                 result = value.value<comm::FileCopyCommandResult>();
                                 finished = true;
                                 loop.quit();
                             });
        });
        if (!finished)
            loop.exec();
    }
    return result;
}

void CardCommandRunner::load(audio::CardStore &card)
{
    if (card.load() != file::FileResult::Success)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot read %1").arg(card.cataloguePath()));
}

int CardCommandRunner::entryIndex(const audio::CardStore &card, const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > card.entries().size())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "the card has entries 1 to %1, not \"%2\"").arg(card.entries().size()).arg(text),
                       CliError::Usage);
    return number - 1;
}

void CardCommandRunner::requireReadable(const audio::CardStore &card, int index)
{
    if (!audio::CardStore::isReadable(card.entries().at(index)))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "entry %1 names no plain file of the card; it is left alone").arg(index + 1));
}

audio::ResamplingQuality CardCommandRunner::quality(const QCommandLineParser &parser)
{
    audio::ResamplingQuality quality = audio::ResamplingQuality::Standard;
    const QString text = parser.value(QStringLiteral("quality"));
    if (!text.isEmpty() && !audio::parseResamplingQuality(text, quality))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "--quality is standard or high, not \"%1\"").arg(text), CliError::Usage);
    return quality;
}

QString CardCommandRunner::errorText(const comm::FileCopyCommandResult &result)
{
    const QString text = comm::CommandErrorCode::message(result.result);
    // An empty message means the command was cancelled.
    return text.isEmpty() ? QCoreApplication::translate("vaultkeeper-cli", "cancelled") : text;
}

QString CardCommandRunner::cardFolder(const QString &sdCardDirectory)
{
    const QDir folder = file::CardAudioControlFile::cardFolder(sdCardDirectory);
    // Only a regular control file makes the directory count as the keyboard's SD card.
    if (!QFileInfo(folder.filePath(file::CardAudioControlFile::fileName())).isFile())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 holds no %2/%3: not the keyboard's SD card")
                           .arg(sdCardDirectory, file::CardAudioControlFile::folderName(),
                                file::CardAudioControlFile::fileName()));
    return folder.path();
}

}
