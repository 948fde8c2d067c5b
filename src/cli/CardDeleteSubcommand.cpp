// card-delete CARD_DIR N: removes a play-only file from the SD card and its catalogue.
#include "audio/CardAudioControlFile.h"
#include "cli/CardCommandRunner.h"
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "file/FileResult.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>

namespace qel::vkpr::cli {

class CardDeleteSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("card-delete"); }
    QString arguments() const override { return QStringLiteral("CARD_DIR N"); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "delete play-only entry N (as card-list numbers it) from the SD card"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "card-delete takes the SD card's directory and an entry number"), CliError::Usage);
        file::CardAudioControlFile catalogue{QDir(CardCommandRunner::cardFolder(args.at(0)))};
        CardCommandRunner::load(catalogue);
        const int number = CardCommandRunner::entryIndex(catalogue, args.at(1)) + 1;
        const file::CardAudioControlFile::Entry e = catalogue.entries().at(number - 1);
        if (!e.isPlayOnly())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "entry %1 is a recording; recordings are deleted on the keyboard").arg(number));
        int playOnly = 0;
        for (int i = 0; i < number - 1; ++i)
            playOnly += catalogue.entries().at(i).isPlayOnly();
        if (!catalogue.deletePlayOnlyAndSave(playOnly))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot delete %1 from the card").arg(e.fileName()));
        context.print(QCoreApplication::translate("vaultkeeper-cli", "deleted %1 (%2)").arg(e.displayName.trimmed(), e.fileName()),
                      QJsonObject{{QStringLiteral("deleted"), e.fileName()}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::CardDeleteSubcommand)
