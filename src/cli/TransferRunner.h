// Runs every command of the command-line tool to its end, followed the same way (Ctrl-C cancels it,
// the cancel that stopped work is noted for the exit status), with a progress line on a terminal.
#pragma once

#include "comm/KeyboardCommunicator.h"

#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace qel::vkpr::comm {
class AreaDeleteSeries;
class FileCopyCommand;
struct FileCopyCommandResult;
class PackageSender;
class RestoreSeries;
class SendSeries;
class SnapshotTaker;
}

namespace qel::vkpr::file {
class PackageFile;
}

namespace qel::vkpr::data {
class DataCategory;
class KeyboardInfo;
}

namespace qel::vkpr::cli {

class TransferRunner
{
public:
    using Registration = std::function<QSharedPointer<comm::AbstractCommand>(const comm::KeyboardCommunicator::Wiring &)>;

    // Registers through `registration` and blocks (running an event loop) until the command finished;
    // its finished(QVariant) value. `label` heads the progress line.
    static QVariant run(const Registration &registration, const QString &label);
    // Runs a send series to its end the same way, then waits for the messages that close it.
    static void run(comm::SendSeries &series, comm::KeyboardCommunicator &communicator, const QString &label);
    // The same for a delete (and the keep before it); throws when the area cannot be deleted.
    static void run(comm::AreaDeleteSeries &series, comm::KeyboardCommunicator &communicator, const QString &label);
    // Runs a card or WAV command (taking ownership) on the card's own worker, as the window does, and
    // blocks until it finished; a percent progress line.
    static comm::FileCopyCommandResult run(comm::FileCopyCommand *command, const QString &label);
    // Takes a snapshot the same way: Ctrl-C cancels the receive that runs, nothing is listed.
    static void run(comm::SnapshotTaker &taker, comm::KeyboardCommunicator &communicator, const QString &label);
    // The same for a restore and the read-back after it; throws when the restore cannot be queued.
    static void run(comm::RestoreSeries &series, comm::KeyboardCommunicator &communicator, const QString &label);
    // Sends a package the same way, file after file, each headed by its own title.
    static void run(comm::PackageSender &sender, const file::PackageFile &package,
                    comm::KeyboardCommunicator &communicator);

    // The keyboard's area index for the number `list` shows; throws a usage CliError when it is
    // not a number of this category on this keyboard.
    static int areaIndex(const data::KeyboardInfo *profile, const data::DataCategory *category, const QString &text);

    // The message shown for a command's error ("cancelled" for the codes that show none).
    static QString errorText(comm::CommandErrorCode::T error);
    // Why a file cannot go to an area of `category`, for a FileResult other than success.
    static QString fileProblem(int fileResult, const data::DataCategory *category);

    // Waits until every queued closing command has run (they report nothing).
    static void waitForQueue(comm::KeyboardCommunicator &communicator);
};

}
