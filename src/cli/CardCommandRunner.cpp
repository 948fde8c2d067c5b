// The worker thread and progress line of the card commands.
#include "cli/CardCommandRunner.h"

#include "audio/CardAudioControlFile.h"
#include "cli/CliError.h"
#include "comm/CommunicationThread.h"
#include "comm/FileCopyCommand.h"
#include "comm/KeyboardCommunicator.h"
#include "file/FileResult.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace qel::vkpr::cli {

comm::FileCopyCommandResult CardCommandRunner::run(comm::FileCopyCommand *command, const QString &label)
{
    const bool showProgress = isatty(fileno(stderr)) != 0;
    comm::FileCopyCommandResult result;
    result.result = comm::CommandErrorCode::FileWriteError;
    bool progressShown = false;
    int shown = -1;
    QObject context;
    QEventLoop loop;
    QObject::connect(command, &comm::AbstractCommand::progress, &context, [&](int done, int total) {
        const int percent = total > 0 ? int(qint64(done) * 100 / total) : 0;
        if (!showProgress || percent == shown)
            return;
        shown = percent;
        QTextStream(stderr) << QStringLiteral("\r%1: %2%").arg(label).arg(percent);
        progressShown = true;
    });
    QObject::connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), &context,
                     [&](const QVariant &value) {
                         result = value.value<comm::FileCopyCommandResult>();
                         loop.quit();
                     });
    comm::CommunicationThread thread;
    thread.start();
    thread.enqueue(comm::KeyboardCommunicator::share(command), comm::KeyboardCommunicator::HeavyPriority);
    loop.exec();
    thread.quit();
    thread.wait();
    if (progressShown)
        QTextStream(stderr) << "\n";
    return result;
}

void CardCommandRunner::load(file::CardAudioControlFile &catalogue)
{
    if (catalogue.load() != file::FileResult::Success)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot read %1").arg(catalogue.path()));
}

int CardCommandRunner::entryIndex(const file::CardAudioControlFile &catalogue, const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > catalogue.entries().size())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "the card has entries 1 to %1, not \"%2\"").arg(catalogue.entries().size()).arg(text),
                       CliError::Usage);
    return number - 1;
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
    return text.isEmpty() ? QCoreApplication::translate("vaultkeeper-cli", "cancelled") : text;
}

QString CardCommandRunner::cardFolder(const QString &sdCardDirectory)
{
    const QDir folder = file::CardAudioControlFile::cardFolder(sdCardDirectory);
    if (!QFileInfo(folder.filePath(file::CardAudioControlFile::fileName())).isFile())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 holds no %2/%3: not the keyboard's SD card")
                           .arg(sdCardDirectory, file::CardAudioControlFile::folderName(),
                                file::CardAudioControlFile::fileName()));
    return folder.path();
}

}
