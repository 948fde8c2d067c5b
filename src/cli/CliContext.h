// What every subcommand shares: the parsed options, the connection to the keyboard and the output.
#pragma once

#include <QCommandLineParser>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace qel::vkpr::comm {
class KeyboardCommunicator;
}
namespace qel::vkpr::file {
class HistoryFolder;
}
namespace qel::vkpr::data {
class DataCategory;
class KeyboardInfo;
}

namespace qel::vkpr::cli {

class SimulatedKeyboard;

class CliContext
{
public:
    struct Identity
    {
        QString model;
        QString identifier;
        data::KeyboardInfo *profile = nullptr;
    };

    explicit CliContext(const QCommandLineParser &parser);
    ~CliContext();
    CliContext(const CliContext &) = delete;
    CliContext &operator=(const CliContext &) = delete;

    bool json() const { return jsonOutput; }
    const QCommandLineParser &parser() const { return options; }

    // Opens the keyboard (simulated, a raw MIDI device, or found by discovery); throws CliError.
    comm::KeyboardCommunicator &communicator();
    // Where sends and deletes keep what they replace: the window's setting, or --keep / --no-keep
    // for this run (off: an empty folder). Throws a usage CliError when both are given.
    file::HistoryFolder history() const;
    // Model name and identifier; the identified profile becomes the current one. Throws CliError.
    const Identity &identify();
    // A category by its upper-case name in any case, blanks, "-" and "_" ignored ("registration-bank");
    // throws CliError when there is none.
    static data::DataCategory *categoryNamed(const QString &name);
    // The category names as they are typed: upper case, run together ("REGISTRATIONBANK").
    static QStringList categoryNames();
    static QString typedName(const QString &name);
    // A category the identified keyboard holds; throws CliError when it does not.
    data::DataCategory *categoryOnKeyboard(const QString &name);
    static QList<data::DataCategory *> allCategories();

    // Plain text to stdout, or (with --json) the JSON value as one compact line.
    void print(const QString &text, const QJsonValue &json);

private:
    void connectKeyboard();

    const QCommandLineParser &options;
    bool jsonOutput;
    std::unique_ptr<SimulatedKeyboard> simulator;
    std::unique_ptr<comm::KeyboardCommunicator> keyboard;
    std::unique_ptr<Identity> identity;
};

}
