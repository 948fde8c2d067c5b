// card-delete CARD_DIR N: removes a play-only entry from the SD card's catalogue and its file to the trash.
#include "audio/CardStore.h"
#include "cli/CardArguments.h"
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Deletes one play-only entry from the SD card. run resolves the card folder, loads the catalogue,
// turns the argument into an index and refuses recordings and unreadable names. It then asks
// CardStore::remove to drop the entry's file. Each failure in the Removal maps to its own CliError
// saying what stayed on the card; on success it prints the display and file names.
class CardDeleteSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("card-delete"); }
    QString arguments() const override { return QStringLiteral("CARD_DIR N"); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "delete play-only entry N (as card-list numbers it) from the SD card"); }

    void run(CliContext &context, const QStringList &args) override
    {
        // Exactly the card directory and one entry number.
        if (args.size() != 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "card-delete takes the SD card's directory and an entry number"), CliError::Usage);
        audio::CardStore card{QDir(CardArguments::cardFolder(args.at(0)))};
        CardArguments::load(card);
        const int index = CardArguments::entryIndex(card, args.at(1));
        const file::CardAudioControlFile::Entry e = card.entries().at(index);
        // Recordings are refused here before anything is touched.
        if (!e.isPlayOnly())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "entry %1 is a recording; recordings are deleted on the keyboard").arg(index + 1));
        CardArguments::requireReadable(card, index);
        // Removes a list of one file name; the Removal tells per name whether it was trashed, kept
        // or left unlisted.
        const audio::CardStore::Removal removal = card.remove({e.fileName()});
        if (removal.result == audio::CardStore::Result::CatalogueUnreadable)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot read %1; nothing deleted").arg(card.cataloguePath()));
        // A file that could neither be trashed nor listed again is reported first, before the
        // catalogue write failure.
        if (!removal.unlisted.isEmpty())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot move %1 to the trash, nor list it again in %2; the file stays on the card")
                               .arg(e.fileName(), card.cataloguePath()));
        if (removal.result == audio::CardStore::Result::CatalogueUnwritable)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot write %1; nothing deleted").arg(card.cataloguePath()));
        // The file could not be trashed but remained listed, so the card is consistent.
        if (!removal.kept.isEmpty())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot move %1 to the trash; it stays on the card and in its list").arg(e.fileName()));
        context.print(QCoreApplication::translate("vaultkeeper-cli", "deleted %1 (%2)").arg(e.displayName.trimmed(), e.fileName()),
                      QJsonObject{{QStringLiteral("deleted"), e.fileName()}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::CardDeleteSubcommand)
