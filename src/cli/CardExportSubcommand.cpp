// card-export CARD_DIR N OUT_DIR: a card entry as a WAV file on the PC (recordings normalised).
#include "audio/CardStore.h"
#include "cli/CardArguments.h"
#include "cli/TransferRunner.h"
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "comm/FileCopyCommand.h"
#include "comm/RecordedAudioExportCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Copies one card entry into a folder on the PC as a WAV file. run checks the three arguments,
// loads the catalogue and resolves the entry, then picks a FileCopyCommand for play-only files or
// a RecordedAudioExportCommand for recordings. It runs the command through TransferRunner and
// prints the target path it reports.
class CardExportSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("card-export"); }
    QString arguments() const override { return QStringLiteral("CARD_DIR N OUT_DIR"); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "copy card entry N (as card-list numbers it) to OUT_DIR"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 3)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "card-export takes the SD card's directory, an entry number and a folder"),
                           CliError::Usage);
        const QDir folder(CardArguments::cardFolder(args.at(0)));
        audio::CardStore card{folder};
        CardArguments::load(card);
        // Kept 1-based for the error message; the catalogue is indexed with number - 1.
        const int number = CardArguments::entryIndex(card, args.at(1)) + 1;
        const QDir out(args.at(2));
        // The output folder must already exist; it is not created.
        if (!out.exists())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 is not a folder").arg(args.at(2)), CliError::Usage);
        CardArguments::requireReadable(card, number - 1);
        const file::CardAudioControlFile::Entry e = card.entries().at(number - 1);
        const QString source = card.audioPath(e);
        const QString name = e.displayName.trimmed();
        comm::FileCopyCommand *command;
        // Play-only entries are copied with a .wav suffix, while recordings go through the export
        // command.
        if (e.isPlayOnly())
            command = new comm::FileCopyCommand(source, out, name, QStringLiteral(".wav"));
        else
            command = new comm::RecordedAudioExportCommand(source, out, name);
        const comm::FileCopyCommandResult result = TransferRunner::run(command, QCoreApplication::translate("vaultkeeper-cli", "Exporting \"%1\"").arg(name));
        if (result.result != comm::CommandErrorCode::NoError)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot export entry %1: %2").arg(number).arg(TransferRunner::errorText(result.result)));
        // The printed text is the path the command chose.
        context.print(result.target, QJsonObject{{QStringLiteral("file"), result.target}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::CardExportSubcommand)
