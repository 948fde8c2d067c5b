// send CATEGORY AREA FILE: a user data file to a keyboard area, checked by the file layer first.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/SendSubcommand.h"
#include "cli/FixedAnswerChecker.h"
#include "cli/TransferRunner.h"
#include "comm/SendSeries.h"
#include "data/AreaRows.h"
#include "data/AreaTitle.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/FileResult.h"
#include "file/SendPlan.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>

namespace qel::vkpr::cli {

QString SendSubcommand::name() const
{
    return QStringLiteral("send");
}

QString SendSubcommand::arguments() const
{
    return QStringLiteral("CATEGORY AREA FILE");
}

QString SendSubcommand::summary() const
{
    return QCoreApplication::translate("vaultkeeper-cli", "send a file to an area (an occupied area only with --yes)");
}

// --yes is also read by restore, which declares no option of its own for it. --no only restates
// the default, because sendFile passes just the --yes state to the checker.
QList<QCommandLineOption> SendSubcommand::options() const
{
    return {{QStringLiteral("yes"), QCoreApplication::translate("vaultkeeper-cli", "send: replace the data of an occupied area.")},
            {QStringLiteral("no"), QCoreApplication::translate("vaultkeeper-cli", "send: leave an occupied area alone (the default).")}};
}

void SendSubcommand::run(CliContext &context, const QStringList &args)
{
    // Exactly three arguments are accepted. The category is resolved against the connected
    // keyboard, and the area text is turned into an index before the file path is used.
    if (args.size() != 3)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "send takes a category, an area and a file"), CliError::Usage);
    data::DataCategory *category = context.categoryOnKeyboard(args.at(0));
    const int index = TransferRunner::areaIndex(context.identify().profile, category, args.at(1));
    // A plain send passes the same path twice, so messages name the file as the user typed it.
    sendFile(context, category, index, args.at(2), args.at(2));
}

// Shared with snapshot-send, which passes a staged temporary path and a descriptive shownPath.
// Every failure, including a partial send, ends in a CliError, and only full success reaches
// context.print.
void SendSubcommand::sendFile(CliContext &context, data::DataCategory *category, int index, const QString &path,
                          const QString &shownPath)
{
    const bool yes = context.parser().isSet(QStringLiteral("yes"));
    // Giving both flags is a usage error rather than letting one silently win.
    if (yes && context.parser().isSet(QStringLiteral("no")))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "--yes and --no exclude each other"), CliError::Usage);
    const CliContext::Identity &id = context.identify();
    // number is the area number shown to the user in messages and JSON, while index is the
    // profile's internal area index.
    const int number = id.profile->areaNumber(category, index);

    // The same plan as a drop on the window's row: every member of a bank or set checked.
    const data::AreaRows rows(id.profile, category);
    // SendPlan works with the row offset within the category. For example, if the category's first
    // area index is 10 and index is 12, the plan gets row 2.
    const file::SendPlan plan =
        file::SendPlan::build(rows, category, index - id.profile->firstAreaIndex(category), {path}, id.model);
    // Only the first problem is reported, phrased for this category.
    if (!plan.problems.isEmpty())
        throw CliError(QStringLiteral("%1: %2").arg(shownPath, TransferRunner::fileProblem(plan.problems.first().fileResult, category)));
    // One file must give exactly one send. Zero sends, or more than one, is reported as a format
    // error.
    if (plan.sends.size() != 1)
        throw CliError(QStringLiteral("%1: %2").arg(shownPath, TransferRunner::fileProblem(file::FileResult::FormatError, category)));

    // The checker answers the replace-occupied-area question with the --yes state, so without
    // --yes an occupied area is declined.
    FixedAnswerChecker checker(yes);
    comm::SendSeries series(context.communicator(), category->number(), plan.sends.first(), &checker);
    TransferRunner::run(series, context.communicator(),
                        QCoreApplication::translate("vaultkeeper-cli", "Sending \"%1\"").arg(QFileInfo(path).fileName()));
    const comm::SendSeries::Outcome &outcome = series.outcome();
    // The outcome checks run in a fixed order: declined, keep failed, transfer error, areas left
    // behind. Each one ends the command, and only an outcome that passes all of them is printed as
    // success.
    if (outcome.declined)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 area %2 holds data; nothing sent (--yes replaces it)")
                           .arg(category->upperName())
                           .arg(number));
    if (outcome.keepFailed)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "keeping a copy of %1 area %2 failed: %3; "
                                                   "nothing sent (--no-keep sends without one)")
                           .arg(category->upperName())
                           .arg(number)
                           .arg(TransferRunner::errorText(outcome.error)));
    if (outcome.error != comm::CommandErrorCode::NoError) {
        // A member name is added only for a group send that reports which area failed (failedArea
        // >= 0). Otherwise the suffix is empty.
        const QString member = plan.sends.first().group && outcome.failedArea >= 0
            ? QCoreApplication::translate("vaultkeeper-cli", " (%1)").arg(data::AreaTitle::area(id.profile, category->number(), outcome.failedArea))
            : QString();
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "sending to %1 area %2 failed%3: %4")
                           .arg(category->upperName())
                           .arg(number)
                           .arg(member, TransferRunner::errorText(outcome.error)));
    }
    // Here the data was sent, but some group members the file leaves empty still hold data. This
    // is still an error, so the exit reflects it.
    if (!outcome.keptAreas.isEmpty())
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "sent %1 to %2 area %3 (%4 bytes), but the keyboard still holds %5, which "
                                      "the file leaves empty and which cannot be cleared from here")
                           .arg(shownPath, category->upperName())
                           .arg(number)
                           .arg(outcome.bytes)
                           .arg(data::AreaTitle::members(id.profile, category->number(), outcome.keptAreas)));
    QString text = QCoreApplication::translate("vaultkeeper-cli", "sent %1 to %2 area %3 (%4 bytes)")
                       .arg(shownPath, category->upperName())
                       .arg(number)
                       .arg(outcome.bytes);
    QJsonObject json{{QStringLiteral("file"), shownPath},
                     {QStringLiteral("category"), category->upperName()},
                     {QStringLiteral("area"), number},
                     {QStringLiteral("bytes"), outcome.bytes}};
    // historyPath is set when the replaced data was kept. Both the text and the JSON then name
    // where it went.
    if (!outcome.historyPath.isEmpty()) {
        text += QLatin1Char('\n') + QCoreApplication::translate("vaultkeeper-cli", "kept what it replaced in %1").arg(outcome.historyPath);
        json.insert(QStringLiteral("kept"), outcome.historyPath);
    }
    context.print(text, json);
}

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::SendSubcommand)
