// package-list FILE.PK7: the model a package is for and, per category, its areas, entries and names.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/PackageFile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace qel::vkpr::cli {

class PackageListSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("package-list"); }
    QString arguments() const override { return QStringLiteral("FILE.PK7"); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "what a package holds, area by area"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 1)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "package-list takes one package file"), CliError::Usage);
        file::PackageFile package;
        // A file that cannot be opened as a package throws with the package's own error text.
        if (!package.open(args.first()))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: %2").arg(args.first(), package.errorString()));
        QString lookup = package.modelName;
        // A model no profile is known for gives null. Its areas are then numbered from 1 in every
        // category.
        const data::KeyboardInfo *profile = data::KeyboardInfo::profileForModel(lookup);

        QString text = QStringLiteral("model %1\nCATEGORY           AREA ENTRY      NAME\n").arg(package.modelName);
        QJsonArray entries;
        for (const file::PackageFile::Category &category : package.categories) {
            // Areas are numbered as `list` shows them on the package's keyboard.
            int first = 1;
            if (profile) {
                // Matches the profile's categories by upper name against the package's category
                // key; if several match, the last one's first number is used.
                for (const data::CategoryAreas &areas : profile->categoryAreas()) {
                    if (areas.category && areas.category->upperName() == category.key)
                        first = areas.firstNumber;
                }
            }
            // i is the slot position inside the category. Empty slots, where element() gives null,
            // are skipped without renumbering. With a first number of 11, slot 2 is shown as area
            // 13 even when slot 1 is empty.
            for (int i = 0; i < category.elements.size(); ++i) {
                const file::PackageFile::Element *element = package.element(category.key, i);
                if (!element)
                    continue;
                text += QStringLiteral("%1 %2 %3 %4\n")
                            .arg(category.key, -18)
                            .arg(first + i, 4)
                            .arg(element->entryName, -10)
                            .arg(element->name);
                entries.append(QJsonObject{{QStringLiteral("category"), category.key},
                                           {QStringLiteral("area"), first + i},
                                           {QStringLiteral("entry"), element->entryName},
                                           {QStringLiteral("name"), element->name}});
            }
        }
        // The JSON mirrors the rows and carries the package's model name as read from the file,
        // even when no profile is known for it.
        context.print(text, QJsonObject{{QStringLiteral("model"), package.modelName},
                                        {QStringLiteral("entries"), entries}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::PackageListSubcommand)
