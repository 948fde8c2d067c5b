// list CATEGORY: every area of a category with its occupied flag, name and size.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "comm/AreaData.h"
#include "comm/CommunicationThread.h"
#include "comm/KeyboardCommunicator.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

namespace qel::vkpr::cli {

class ListSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("list"); }
    QString arguments() const override { return QStringLiteral("CATEGORY"); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "areas of a category: occupied, name, size"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 1)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "list takes one category"), CliError::Usage);
        // Resolves the category name and throws if the connected keyboard does not hold that
        // category.
        data::DataCategory *category = context.categoryOnKeyboard(args.first());
        const data::KeyboardInfo *profile = context.identify().profile;
        // The category's areas use the keyboard-wide indexes first to first + count - 1; the
        // numbers shown to the user come from areaNumber.
        const int first = profile->firstAreaIndex(category);
        const int count = profile->areaCount(category);

        // All areas are queued at once; the results come back in queue order on this thread. The first
        // failure ends the listing: a keyboard that stopped answering would fail every area in turn.
        QMap<int, comm::AreaData> areas;
        comm::AreaData failed;
        bool failure = false;
        QObject receiver;
        QEventLoop loop;
        comm::KeyboardCommunicator &kb = context.communicator();
        for (int index = first; index < first + count; ++index) {
            kb.registerAreaDataCommand(
                category->number(), index, &receiver,
                [&](QVariant result) {
                    const auto area = result.value<comm::AreaData>();
                    // Results still queued after the first failure are ignored, so failed keeps
                    // the first error.
                    if (failure)
                        return;
                    if (area.error != comm::CommandErrorCode::NoError) {
                        failure = true;
                        failed = area;
                        // Drops the rest of the queued listing commands so a keyboard that stopped
                        // answering is not asked again for every remaining area.
                        kb.communicationThread()->clear(comm::KeyboardCommunicator::AreaListingPriority);
                        loop.quit();
                        return;
                    }
                    // The map is keyed by area index and QMap iterates in ascending key order, so
                    // the table comes out in area order whatever order the answers arrive in.
                    areas.insert(area.area, area);
                    if (areas.size() == count)
                        loop.quit();
                },
                comm::KeyboardCommunicator::AreaListingPriority);
        }
        // Skipped when nothing is left to wait for. With count 0 no command is queued, 0 < 0 is
        // false, and exec never starts; it would otherwise have nothing to end it.
        if (areas.size() < count && !failure)
            loop.exec();
        if (failure)
            throw CliError(QStringLiteral("reading %1 area %2 failed: %3")
                               .arg(category->upperName())
                               .arg(profile->areaNumber(category, failed.area))
                               .arg(comm::CommandErrorCode::message(failed.error)));

        QString text = QStringLiteral("AREA OCCUPIED NAME             SIZE\n");
        QJsonArray json;
        for (const comm::AreaData &area : areas) {
            const int number = profile->areaNumber(category, area.area);
            // The keyboard pads names with spaces to 16 characters.
            const QString name = area.name.trimmed();
            // Area numbers are right-aligned in 4 characters and "yes"/"no" is padded to 8. The
            // trimmed name is padded to 16, so the columns line up under the header.
            text += QStringLiteral("%1 %2 %3 %4\n")
                        .arg(number, 4)
                        .arg(area.occupied ? QStringLiteral("yes") : QStringLiteral("no"), -8)
                        .arg(name, -16)
                        .arg(area.size);
            json.append(QJsonObject{{QStringLiteral("area"), number},
                                    {QStringLiteral("occupied"), area.occupied},
                                    {QStringLiteral("name"), name},
                                    {QStringLiteral("size"), area.size}});
        }
        context.print(text, json);
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::ListSubcommand)
