// delete CATEGORY AREA: erases one area of a category the keyboard lets delete.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/TransferRunner.h"
#include "comm/AreaDeleteSeries.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Only categories that report themselves deletable pass; the refusal is a usage error.
class DeleteSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("delete"); }
    QString arguments() const override { return QStringLiteral("CATEGORY AREA"); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "erase an area (sequencer and music preset areas)"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "delete takes a category and an area"), CliError::Usage);
        // Resolves the name, connects and identifies. An unknown name or a category without areas
        // on this model fails here.
        data::DataCategory *category = context.categoryOnKeyboard(args.at(0));
        // Returns the identity cached by the call above, without asking the keyboard again.
        const CliContext::Identity &id = context.identify();
        // The area argument is turned into an index for the series. The area number derived from
        // it is what the messages and JSON show.
        const int index = TransferRunner::areaIndex(id.profile, category, args.at(1));
        const int number = id.profile->areaNumber(category, index);
        // This runs after the area is resolved, so a bad area argument is reported before a
        // non-deletable category.
        if (!category->isDeletable())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 areas cannot be deleted").arg(category->upperName()), CliError::Usage);
        const QString label = QCoreApplication::translate("vaultkeeper-cli", "Deleting %1 Area %2").arg(category->displayName()).arg(number);
        // The series and the runner share the one communicator of the context.
        comm::AreaDeleteSeries series(context.communicator(), category->number(), index, label);
        TransferRunner::run(series, context.communicator(), label);
        const comm::AreaDeleteSeries::Outcome &outcome = series.outcome();
        // When keeping the old contents failed, the erase did not happen; the message says so and
        // points to --no-keep.
        if (outcome.keepFailed)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "keeping a copy of %1 area %2 failed: %3; nothing "
                                                       "deleted (--no-keep deletes without one)")
                               .arg(category->upperName())
                               .arg(number)
                               .arg(TransferRunner::errorText(outcome.error)));
        if (outcome.error != comm::CommandErrorCode::NoError)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "deleting %1 area %2 failed: %3")
                               .arg(category->upperName())
                               .arg(number)
                               .arg(TransferRunner::errorText(outcome.error)));
        QString text = QCoreApplication::translate("vaultkeeper-cli", "deleted %1 area %2").arg(category->upperName()).arg(number);
        QJsonObject json{{QStringLiteral("category"), category->upperName()}, {QStringLiteral("area"), number}};
        // The history path is empty when no copy was kept, and then neither the text line nor the
        // "kept" key appears.
        if (!outcome.historyPath.isEmpty()) {
            text += QLatin1Char('\n') + QCoreApplication::translate("vaultkeeper-cli", "kept what it held in %1").arg(outcome.historyPath);
            json.insert(QStringLiteral("kept"), outcome.historyPath);
        }
        context.print(text, json);
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::DeleteSubcommand)
