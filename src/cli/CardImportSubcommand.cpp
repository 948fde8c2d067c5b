// card-import CARD_DIR FILE...: WAV files converted onto the SD card as play-only entries.
#include "cli/CardArguments.h"
#include "cli/TransferRunner.h"
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "comm/WaveFileCopyToSdCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Converts WAV files one by one into play-only entries of the SD card. run parses --quality and
// the card folder once, then builds a WaveFileCopyToSdCommand for each file and runs it through
// TransferRunner. Each success adds a "source -> card file" line and a JSON object. The first
// failure stops the loop with an error that names the files already imported.
class CardImportSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("card-import"); }
    QString arguments() const override { return QStringLiteral("CARD_DIR FILE..."); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "convert WAV files onto the SD card (--quality)"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() < 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "card-import takes the SD card's directory and WAV files"), CliError::Usage);
        // A bad --quality fails before any file is converted.
        const audio::ResamplingQuality quality = CardArguments::quality(context.parser());
        const QString folder = CardArguments::cardFolder(args.at(0));
        QString text;
        QJsonArray imported;
        for (const QString &path : args.mid(1)) {
            // Passed as an absolute path, so the command does not depend on the working folder.
            auto *command = new comm::WaveFileCopyToSdCommand(QFileInfo(path).absoluteFilePath(), QDir(folder));
            command->setResamplingQuality(quality);
            const comm::FileCopyCommandResult result =
                TransferRunner::run(command, QCoreApplication::translate("vaultkeeper-cli", "Importing \"%1\"").arg(QFileInfo(path).fileName()));
            if (result.result != comm::CommandErrorCode::NoError) {
                // Those before it are on the card; it and those after it are not.
                QString message = QCoreApplication::translate("vaultkeeper-cli", "cannot import %1: %2").arg(path, TransferRunner::errorText(result.result));
                if (!text.isEmpty())
                    message += QCoreApplication::translate("vaultkeeper-cli", "; imported before it: %1").arg(text.trimmed().replace(QLatin1Char('\n'), QStringLiteral(", ")));
                throw CliError(message);
            }
            text += QStringLiteral("%1 -> %2\n").arg(path, QFileInfo(result.target).fileName());
            imported.append(QJsonObject{{QStringLiteral("source"), path},
                                        {QStringLiteral("file"), QFileInfo(result.target).fileName()}});
        }
        // Drops the final newline; with two or more files, at least one line is always present.
        text.chop(1);
        context.print(text, imported);
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::CardImportSubcommand)
