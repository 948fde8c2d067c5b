// card-list CARD_DIR: the recordings and play-only files of the keyboard's SD card.
#include "audio/CardStore.h"
#include "cli/CardArguments.h"
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Lists the card catalogue's entries in two groups, Rec/Play first and Play-Only second, as text
// and JSON. run resolves the card folder and loads the catalogue, then passes over the entries
// twice, once per group. Each entry keeps its catalogue position plus one as its number, which is
// the number the other card subcommands accept.
class CardListSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("card-list"); }
    QString arguments() const override { return QStringLiteral("CARD_DIR"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "list the SD card's Rec/Play and Play-Only audio (CARD_DIR holds MUSICDAT)");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 1)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "card-list takes the SD card's directory"), CliError::Usage);
        audio::CardStore card{QDir(CardArguments::cardFolder(args.at(0)))};
        CardArguments::load(card);
        const QList<file::CardAudioControlFile::Entry> &entries = card.entries();
        QString text;
        QJsonArray recPlay, playOnly;
        // Two passes over all entries keep the groups apart while numbering by catalogue order, so
        // the numbers within a group may skip.
        for (bool onlyPlay : {false, true}) {
            text += onlyPlay ? QCoreApplication::translate("vaultkeeper-cli", "Play-Only Files\n") : QCoreApplication::translate("vaultkeeper-cli", "Rec/Play Files\n");
            for (int i = 0; i < entries.size(); ++i) {
                const file::CardAudioControlFile::Entry &e = entries.at(i);
                if (e.isPlayOnly() != onlyPlay)
                    continue;
                const QString display = e.displayName.trimmed();
                // A name from the card that is no plain file name is shown, never used.
                const bool readable = audio::CardStore::isReadable(e);
                const QString fileText = readable ? e.fileName() : QCoreApplication::translate("vaultkeeper-cli", "(unreadable name)");
                // The number is right-aligned in 4 columns, names are padded to 12, and the time
                // is minutes:seconds with two-digit seconds: 125 seconds shows as 2:05.
                text += QStringLiteral("%1  %2  %3  %4:%5\n")
                            .arg(i + 1, 4)
                            .arg(display.leftJustified(12))
                            .arg(fileText.leftJustified(12))
                            .arg(e.seconds / 60)
                            .arg(e.seconds % 60, 2, 10, QLatin1Char('0'));
                // An unreadable name gives an empty "file" and readable false in the JSON.
                const QJsonObject o{{QStringLiteral("number"), i + 1},
                                    {QStringLiteral("name"), display},
                                    {QStringLiteral("file"), readable ? e.fileName() : QString()},
                                    {QStringLiteral("readable"), readable},
                                    {QStringLiteral("kind"), e.kind},
                                    {QStringLiteral("seconds"), e.seconds},
                                    {QStringLiteral("dataSize"), e.dataSize}};
                (onlyPlay ? playOnly : recPlay).append(o);
            }
        }
        // Drops the trailing newline of the last line.
        text.chop(1);
        context.print(text, QJsonObject{{QStringLiteral("recPlay"), recPlay}, {QStringLiteral("playOnly"), playOnly}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::CardListSubcommand)
