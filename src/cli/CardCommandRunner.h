// Runs the audio and card commands of the command-line tool on their own worker thread, as the
// window runs them, with a percent progress line on a terminal.
#pragma once

#include "audio/ResamplingQuality.h"
#include "comm/FileCopyCommandResult.h"

#include <QCommandLineParser>

#include <QString>

namespace qel::vkpr::comm {
class FileCopyCommand;
}
namespace qel::vkpr::file {
class CardAudioControlFile;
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
    static void load(file::CardAudioControlFile &catalogue);
    // The catalogue index of entry number `text` (as card-list numbers, from 1); throws a usage CliError.
    static int entryIndex(const file::CardAudioControlFile &catalogue, const QString &text);
    // The --quality choice (standard when not given); throws a usage CliError for other words.
    static audio::ResamplingQuality quality(const QCommandLineParser &parser);
    // The text of a failed command's code.
    static QString errorText(const comm::FileCopyCommandResult &result);
};

}
