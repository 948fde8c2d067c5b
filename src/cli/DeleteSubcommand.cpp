// delete CATEGORY AREA: erases one area of a category the keyboard lets delete.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/TransferRunner.h"
#include "comm/AreaDeleteCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace qel::vkpr::cli {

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
        data::DataCategory *category = context.categoryOnKeyboard(args.at(0));
        const CliContext::Identity &id = context.identify();
        const int index = TransferRunner::areaIndex(id.profile, category, args.at(1));
        const int number = id.profile->areaNumber(category, index);
        if (!category->isDeletable())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 areas cannot be deleted").arg(category->upperName()), CliError::Usage);
        comm::KeyboardCommunicator &kb = context.communicator();
        const QString label = QCoreApplication::translate("vaultkeeper-cli", "Deleting %1 Area %2").arg(category->displayName()).arg(number);
        const QVariant result = TransferRunner::run(
            [&](const comm::KeyboardCommunicator::Wiring &wire) {
                return kb.registerAreaDeleteCommand(category->number(), index, label, wire);
            },
            label);
        const comm::CommandErrorCode::T error = result.value<comm::AreaDeleteCommandResult>().error;
        if (error != comm::CommandErrorCode::NoError)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "deleting %1 area %2 failed: %3")
                               .arg(category->upperName())
                               .arg(number)
                               .arg(TransferRunner::errorText(error)));
        context.print(QCoreApplication::translate("vaultkeeper-cli", "deleted %1 area %2").arg(category->upperName()).arg(number),
                      QJsonObject{{QStringLiteral("category"), category->upperName()}, {QStringLiteral("area"), number}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::DeleteSubcommand)
