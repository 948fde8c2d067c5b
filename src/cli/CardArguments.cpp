// Card folder, entry numbers and resampling choice of the card subcommands.
#include "cli/CardArguments.h"

#include "audio/CardStore.h"
#include "cli/CliError.h"
#include "file/FileResult.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qel::vkpr::cli {

// Shared argument checks for the card subcommands, each turning a bad value into a CliError.
// cardFolder accepts an SD card directory only when its card folder holds the control file. load
// reads the catalogue, entryIndex maps a 1-based entry number to a catalogue index,
// requireReadable refuses entries whose names are not plain card file names, and quality parses
// --quality. Callers use them in that order: folder, load, then entry checks.
void CardArguments::load(audio::CardStore &card)
{
    if (card.load() != file::FileResult::Success)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot read %1").arg(card.cataloguePath()));
}

int CardArguments::entryIndex(const audio::CardStore &card, const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // Text that is not a number, or is 0, or exceeds the entry count is a usage error; "3" becomes
    // index 2.
    if (!ok || number < 1 || number > card.entries().size())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "the card has entries 1 to %1, not \"%2\"").arg(card.entries().size()).arg(text),
                       CliError::Usage);
    return number - 1;
}

void CardArguments::requireReadable(const audio::CardStore &card, int index)
{
    if (!audio::CardStore::isReadable(card.entries().at(index)))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "entry %1 names no plain file of the card; it is left alone").arg(index + 1));
}

audio::ResamplingQuality CardArguments::quality(const QCommandLineParser &parser)
{
    audio::ResamplingQuality quality = audio::ResamplingQuality::Standard;
    const QString text = parser.value(QStringLiteral("quality"));
    // An absent or empty --quality keeps Standard.
    if (!text.isEmpty() && !audio::parseResamplingQuality(text, quality))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "--quality is standard or high, not \"%1\"").arg(text), CliError::Usage);
    return quality;
}

QString CardArguments::cardFolder(const QString &sdCardDirectory)
{
    const QDir folder = file::CardAudioControlFile::cardFolder(sdCardDirectory);
    // Only a regular file counts; a folder of that name does not.
    if (!QFileInfo(folder.filePath(file::CardAudioControlFile::fileName())).isFile())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 holds no %2/%3: not the keyboard's SD card")
                           .arg(sdCardDirectory, file::CardAudioControlFile::folderName(),
                                file::CardAudioControlFile::fileName()));
    return folder.path();
}

}
