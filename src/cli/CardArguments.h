// What the card subcommands of the command-line tool share: the card folder, entry numbers as
// card-list shows them, and the --quality choice.
#pragma once

#include "audio/ResamplingQuality.h"

#include <QCommandLineParser>

#include <QString>

namespace qel::vkpr::audio {
class CardStore;
}

namespace qel::vkpr::cli {

class CardArguments
{
public:
    // The audio card folder (MUSICDAT) under an SD card directory; throws CliError when it has none.
    static QString cardFolder(const QString &sdCardDirectory);
    // Loads a card's catalogue; throws CliError when it cannot be read.
    static void load(audio::CardStore &card);
    // The catalogue index of entry number `text` (as card-list numbers, from 1); throws a usage CliError.
    static int entryIndex(const audio::CardStore &card, const QString &text);
    // Throws CliError when entry `number` has a name that is no plain card file name.
    static void requireReadable(const audio::CardStore &card, int index);
    // The --quality choice (standard when not given); throws a usage CliError for other words.
    static audio::ResamplingQuality quality(const QCommandLineParser &parser);
};

}
