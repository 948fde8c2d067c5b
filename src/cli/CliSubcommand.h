// Base of the tool's subcommands and the registry they add themselves to.
#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qel::vkpr::cli {

class CliContext;

class CliSubcommand
{
public:
    virtual ~CliSubcommand() = default;

    virtual QString name() const = 0;
    // Arguments after the name, for the usage text: "CATEGORY".
    virtual QString arguments() const = 0;
    virtual QString summary() const = 0;
    // Options only this subcommand understands; the parser accepts them everywhere.
    virtual QList<QCommandLineOption> options() const { return {}; }
    // Runs with the positional arguments after the name; reports failures by throwing CliError.
    virtual void run(CliContext &context, const QStringList &args) = 0;

    static void add(std::unique_ptr<CliSubcommand> subcommand);
    static const std::vector<std::unique_ptr<CliSubcommand>> &all();
    static CliSubcommand *find(const QString &name);
};

}

// Registers a subcommand class at start-up; use once, at file scope, in the subcommand's own .cpp file.
#define VK_CLI_SUBCOMMAND(Class)                                                                   \
    namespace {                                                                                   \
    const bool subcommandRegistered = (qel::vkpr::cli::CliSubcommand::add(std::make_unique<Class>()), true); \
    }
