// memory CATEGORY: used and total bytes of a category that keeps a memory account.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "comm/CategoryMemoryCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonObject>

#include <algorithm>

namespace qel::vkpr::cli {

class MemorySubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("memory"); }
    QString arguments() const override { return QStringLiteral("CATEGORY"); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "used and total memory of a category"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 1)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "memory takes one category"), CliError::Usage);
        data::DataCategory *category = context.categoryOnKeyboard(args.first());
        // Refused before any command is sent to the keyboard when the category has no memory
        // account of its own.
        if (!category->hasCategoryMemory())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 areas keep no memory account of their own").arg(category->upperName()));
        const data::KeyboardInfo *profile = context.identify().profile;

        comm::CategoryMemoryCommandInfo info;
        // A negative empty-area size is raised to 0 before it goes into the command.
        info.areaSize = std::max(0, category->emptyAreaSize());
        info.areaCount = profile->areaCount(category);
        comm::CategoryMemoryCommandResult memory;
        QObject receiver;
        QEventLoop loop;
        // A single command. Its callback stores the result and ends the local loop, so run
        // continues only after the answer has come back.
        context.communicator().registerCategoryMemoryCommand(category->number(), info, &receiver,
                                                             [&](QVariant result) {
                                                                 memory = result.value<comm::CategoryMemoryCommandResult>();
                                                                 loop.quit();
                                                             });
        loop.exec();
        // Any error code other than NoError ends the command with the category's name and the
        // error's text.
        if (memory.error != comm::CommandErrorCode::NoError) {
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "reading the memory of %1 failed: %2")
                               .arg(category->upperName(), comm::CommandErrorCode::message(memory.error)));
        }
        // Text and JSON carry the same two numbers, in bytes.
        context.print(QCoreApplication::translate("vaultkeeper-cli", "used %1 of %2 bytes").arg(memory.used).arg(memory.total),
                      QJsonObject{{QStringLiteral("used"), memory.used}, {QStringLiteral("total"), memory.total}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::MemorySubcommand)
