// vaultkeeper-cli: identify the keyboard and list its areas and memory from the command line.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/InterruptSignals.h"
#include "app/ProgramInfo.h"
#include "app/Resources.h"
#include "app/Translation.h"
#include "data/DataCategory.h"
#include "Model.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace qel::vkpr::cli;

namespace {

// Builds the help: each subcommand's call and summary, the category and model names, the default
// backend, Qt's option list and the exit statuses.
QString usage(const QCommandLineParser &parser)
{
    QString text = QCoreApplication::translate("vaultkeeper-cli", "Usage: vaultkeeper-cli [options] SUBCOMMAND [ARGUMENTS]\n\nSubcommands:\n");
    QStringList calls;
    int width = 0;
    // width ends as the length of the longest call; trimmed calls leave no trailing blank for a
    // subcommand without arguments, e.g. "wav-convert IN OUT" counts 18.
    for (const auto &s : CliSubcommand::all()) {
        calls << (s->name() + QLatin1Char(' ') + s->arguments()).trimmed();
        width = qMax(width, int(calls.last().size()));
    }
    // The summaries line up two blanks after the longest call.
    for (std::size_t i = 0; i < CliSubcommand::all().size(); ++i)
        text += QStringLiteral("  %1  %2\n").arg(calls.at(int(i)).leftJustified(width), CliSubcommand::all().at(i)->summary());
    // The completion script reads the names from the "Categories" line.
    text += QCoreApplication::translate("vaultkeeper-cli", "\nCategories (in any case): %1.\n").arg(CliContext::categoryNames().join(QStringLiteral(", ")));
    text += QCoreApplication::translate("vaultkeeper-cli", "Blanks, \"-\" and \"_\" in a category name are ignored.\n");
    text += QCoreApplication::translate("vaultkeeper-cli", "Models for --sim: %1.\n").arg(qel::vkpr::sim::Model::names().join(QStringLiteral(", ")));
    text += QCoreApplication::translate("vaultkeeper-cli", "Without --sim or --rawmidi the keyboard is found among the ALSA MIDI ports.\n\n");
    // The option list of Qt's own help text, without its "Usage:" line.
    QString options = parser.helpText();
    // Keeps only what follows the first blank line of Qt's help text, dropping its usage line and
    // description.
    options = options.mid(options.indexOf(QLatin1String("\n\n")) + 2);
    return text + options
           + QCoreApplication::translate("vaultkeeper-cli",
                                         "\nExit status:\n"
                                         "  0  success\n"
                                         "  1  the keyboard or the data failed; one line on stderr says why\n"
                                         "  2  usage mistake\n");
}

int fail(const QString &message, int code)
{
    // Every failure line starts with the program name; returning the code lets callers write
    // return fail(...).
    QTextStream(stderr) << "vaultkeeper-cli: " << message << '\n';
    return code;
}

}

int main(int argc, char *argv[])
{
    // Created before any translate call or argument read, which both need the application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vaultkeeper-cli"));
    qel::vkpr::etc::initResources();
    qel::vkpr::etc::Translation::install();
    // Lives until main returns, so it covers the whole run of the subcommand.
    InterruptSignals interruptSignals;

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("vaultkeeper-cli", "ORVEN Vault Keeper for Ferro, command line"));
    parser.addOptions({
        {QStringLiteral("rawmidi"), QCoreApplication::translate("vaultkeeper-cli", "Use the raw MIDI device file PATH (it must answer the keyboard's question)."),
         QStringLiteral("PATH")},
        {QStringLiteral("sim"), QCoreApplication::translate("vaultkeeper-cli", "Use a simulated keyboard of model MODEL on an in-process MIDI bus."),
         QStringLiteral("MODEL")},
        {QStringLiteral("sim-dir"), QCoreApplication::translate("vaultkeeper-cli", "Keep the simulated keyboard's memory in DIR between runs."),
         QStringLiteral("DIR")},
        {QStringLiteral("sim-fault"),
         QCoreApplication::translate("vaultkeeper-cli", "Make the simulated keyboard inject a fault (repeatable), e.g. drop:out:ACK:2, corrupt:in:HBS:1."),
         QStringLiteral("FAULT")},
        {QStringLiteral("trace"), QCoreApplication::translate("vaultkeeper-cli", "Write every SysEx message sent (>) and received (<) to stderr, one line each as the window's MIDI Log shows it.")},
        {QStringLiteral("json"), QCoreApplication::translate("vaultkeeper-cli", "Print results as JSON.")},
        {QStringLiteral("keep"), QCoreApplication::translate("vaultkeeper-cli", "Keep a copy of what a send replaces or a delete erases in the History folder (this run).")},
        {QStringLiteral("no-keep"), QCoreApplication::translate("vaultkeeper-cli", "Keep no copy of what the keyboard replaces (this run).")},
        {QStringLiteral("wait"), QCoreApplication::translate("vaultkeeper-cli", "While another program talks to the keyboard, wait for it instead of failing.")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QCoreApplication::translate("vaultkeeper-cli", "Show this help.")},
        {QStringLiteral("version"), QCoreApplication::translate("vaultkeeper-cli", "Show the version.")},
    });
    // Every subcommand's options go into the one parser, so parsing accepts any of them whichever
    // subcommand is named.
    for (const auto &s : CliSubcommand::all())
        parser.addOptions(s->options());

    // parse() rather than process(): a parse error ends here with the usage status instead of Qt's
    // own exit.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser.errorText(), CliError::Usage);
    // --help and --version are answered before the subcommand is looked at, with status 0 even
    // when other arguments follow.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << usage(parser);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << qel::vkpr::etc::ProgramInfo::versionLine(QStringLiteral("vaultkeeper-cli")) << '\n';
        return 0;
    }
    QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return fail(QCoreApplication::translate("vaultkeeper-cli", "no subcommand given (see --help)"), CliError::Usage);
    // The first positional argument names the subcommand; the rest go to it unchanged.
    const QString name = args.takeFirst();
    CliSubcommand *subcommand = CliSubcommand::find(name);
    if (!subcommand)
        return fail(QCoreApplication::translate("vaultkeeper-cli", "unknown subcommand \"%1\" (see --help)").arg(name), CliError::Usage);

    // A signal cancels the running work; the subcommand then reports its own outcome in its own words
    // (what was done, what was not). The exit status is the signal's only when its cancel stopped
    // the work: a run that succeeded anyway exits 0. The context (and the keyboard's ports) are gone
    // before the status is returned.
    QString failure;
    int status = 0;
    // Only CliError is caught here; a subcommand reports failure by throwing one, with its kind as
    // the exit status.
    try {
        CliContext context(parser);
        subcommand->run(context, args);
    } catch (const CliError &e) {
        failure = e.message;
        status = e.kind;
    }
    // A run that threw nothing returns 0 with no output from main.
    if (status == 0)
        return 0;
    // Example: a Ctrl-C whose cancel stopped the work replaces the error's own kind with the
    // status exitStatus gives for the caught signal.
    if (InterruptSignals::workStopped())
        status = InterruptSignals::exitStatus(InterruptSignals::caught());
    return fail(failure, status);
}
