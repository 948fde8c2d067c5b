// history [CATEGORY]: the files kept in the History folder before sends replaced or deletes erased
// keyboard data, newest first.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "data/DataCategory.h"
#include "file/HistoryFolder.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace qel::vkpr::cli {

// Reads only the History folder, so no keyboard is contacted.
class HistorySubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("history"); }
    QString arguments() const override { return QStringLiteral("[CATEGORY]"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "the copies kept of what sends replaced and deletes erased, newest first");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() > 1)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "history takes at most a category"), CliError::Usage);
        // With no argument every category is listed. An unknown name throws the usage error from
        // categoryNamed.
        QList<data::DataCategory *> categories = CliContext::allCategories();
        if (!args.isEmpty())
            categories = {CliContext::categoryNamed(args.first())};
        // Listed whether keeping is on or not: what was kept stays until the size bound removes it.
        const file::HistoryFolder history = file::HistoryFolder::fromSettings(true);
        // Keeps each entry beside its category, for the category column and key.
        struct Row
        {
            const data::DataCategory *category;
            file::HistoryFolder::Entry entry;
        };
        QList<Row> rows;
        for (const data::DataCategory *category : categories) {
            for (const file::HistoryFolder::Entry &entry : history.entries(category))
                rows << Row{category, entry};
        }
        // The stable sort puts the newest first; entries with equal times keep category order and
        // then the folder's order.
        std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.entry.when > b.entry.when; });

        // The header's column widths match the field widths below: negative widths pad on the
        // right (19, 18, 13) and the area number is right-aligned in 4.
        QString text = QCoreApplication::translate("vaultkeeper-cli", "KEPT                CATEGORY           AREA NAME          FILE") + QLatin1Char('\n');
        QJsonArray json;
        for (const Row &row : rows) {
            const QString category = CliContext::typedName(row.category->upperName());
            const QString when = row.entry.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Area 5 prints as "   5". A name longer than 13 characters is not cut and pushes the
            // file column right.
            text += QStringLiteral("%1 %2 %3 %4 %5\n")
                        .arg(when, -19)
                        .arg(category, -18)
                        .arg(row.entry.areaNumber, 4)
                        .arg(row.entry.dataName, -13)
                        .arg(row.entry.path);
            // JSON uses ISO dates and adds the byte size, which the text table leaves out.
            json.append(QJsonObject{{QStringLiteral("kept"), row.entry.when.toString(Qt::ISODate)},
                                    {QStringLiteral("category"), category},
                                    {QStringLiteral("area"), row.entry.areaNumber},
                                    {QStringLiteral("name"), row.entry.dataName},
                                    {QStringLiteral("file"), row.entry.path},
                                    {QStringLiteral("bytes"), row.entry.size}});
        }
        // With nothing found, the text names the folder searched, and JSON prints an empty array.
        if (rows.isEmpty())
            text = QCoreApplication::translate("vaultkeeper-cli", "nothing kept in %1").arg(history.rootPath());
        context.print(text, json);
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::HistorySubcommand)
