// Runs the audio and card commands of the command-line tool on the card's own worker, as the window
// runs them, followed like every command of the tool (Ctrl-C cancels, a percent line on a terminal).
#pragma once

#include "audio/ResamplingQuality.h"
#include "comm/FileCopyCommandResult.h"

#include <QCommandLineParser>

#include <QString>

namespace qel::vkpr::comm {
class FileCopyCommand;
}
namespace qel::vkpr::audio {
class CardStore;
}

namespace qel::vkpr::cli {

class CardCommandRunner
{
public:
    // Takes ownership of `command`; blocks until it finished. `label` heads the progress line.
    static comm::FileCopyCommandResult run(comm::FileCopyCommand *command, const QString &label);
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
    // The text of a failed command's code.
    static QString errorText(const comm::FileCopyCommandResult &result);
};

}
