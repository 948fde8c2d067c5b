// snapshot-diff A B: every area added, removed or changed (data or name) from snapshot A to B.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/VaultAccess.h"
#include "data/DataCategory.h"
#include "file/SnapshotDiff.h"
#include "file/Vault.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Compares two snapshots from a read-only Vault. Each change becomes one text line and one JSON
// object.
class SnapshotDiffSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("snapshot-diff"); }
    QString arguments() const override { return QStringLiteral("A B"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "areas added, removed or changed from snapshot A to snapshot B");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "snapshot-diff takes two snapshots"), CliError::Usage);
        const file::Vault vault;
        const file::SnapshotRecord a = VaultAccess::find(vault, args.at(0));
        const file::SnapshotRecord b = VaultAccess::find(vault, args.at(1));
        // between() returns every added, removed or changed area. Both records must already be
        // found, so an unknown name fails before comparing.
        const QList<file::SnapshotDiff::Change> changes = file::SnapshotDiff::between(a, b);
        QString text;
        QJsonArray list;
        for (const file::SnapshotDiff::Change &change : changes) {
            const QString kind = file::SnapshotDiff::kindName(change.kind);
            QString names;
            switch (change.kind) {
            case file::SnapshotDiff::Kind::Added: names = change.newName; break;
            case file::SnapshotDiff::Kind::Removed: names = change.oldName; break;
            case file::SnapshotDiff::Kind::Changed:
                // A changed area shows its name once when unchanged. A rename is shown as "old ->
                // new", for example "Piano -> Strings".
                names = change.oldName == change.newName ? change.newName : change.oldName + QStringLiteral(" -> ") + change.newName;
                break;
            }
            // Negative widths pad on the right: kind in 8 columns, category in 18, then the area
            // number right-aligned in 4.
            text += QStringLiteral("%1 %2 %3 %4\n").arg(kind, -8).arg(change.category->upperName(), -18).arg(change.areaNumber, 4).arg(names);
            // JSON always carries both names; for an added or removed area, one of them comes from
            // the side that lacks the area.
            list.append(QJsonObject{{QStringLiteral("change"), kind},
                                    {QStringLiteral("category"), change.category->upperName()},
                                    {QStringLiteral("area"), change.areaNumber},
                                    {QStringLiteral("old"), change.oldName},
                                    {QStringLiteral("new"), change.newName}});
        }
        // With no changes, the text becomes a single sentence, while the JSON still holds an empty
        // "changes" list.
        if (changes.isEmpty())
            text = QCoreApplication::translate("vaultkeeper-cli", "no differences between %1 and %2").arg(a.id, b.id);
        context.print(text, QJsonObject{{QStringLiteral("from"), a.id}, {QStringLiteral("to"), b.id}, {QStringLiteral("changes"), list}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::SnapshotDiffSubcommand)
