// package-create OUT.PK7 --model MODEL CATEGORY:AREA=FILE...: a package composed from files, checked
// for the model first; an existing file is never replaced.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/TransferRunner.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/FileResult.h"
#include "file/PackageFile.h"
#include "file/SendPlan.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>

namespace qel::vkpr::cli {

class PackageCreateSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("package-create"); }
    QString arguments() const override { return QStringLiteral("OUT.PK7 CATEGORY:AREA=FILE..."); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "make a package for --model from files (never over a file)"); }
    QList<QCommandLineOption> options() const override
    {
        return {{QStringLiteral("model"), QCoreApplication::translate("vaultkeeper-cli", "package-create: the keyboard model the package is for."),
                 QStringLiteral("MODEL")}};
    }

    void run(CliContext &context, const QStringList &args) override
    {
        // The output file plus at least one CATEGORY:AREA=FILE item.
        if (args.size() < 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "package-create takes a package file and at least one CATEGORY:AREA=FILE"),
                           CliError::Usage);
        QString model = context.parser().value(QStringLiteral("model")).trimmed();
        // The lookup gets a copy, so model keeps the trimmed text the user gave whatever
        // profileForModel does with its argument.
        QString lookup = model;
        data::KeyboardInfo *profile = data::KeyboardInfo::profileForModel(lookup);
        // A missing or empty --model and a model with no known profile both end as a usage error.
        if (model.isEmpty() || !profile)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "package-create needs --model with a keyboard model (e.g. Ferro-B1)"),
                           CliError::Usage);
        const QString out = args.first();
        // The output path is checked before any item is parsed or any file is read.
        if (QFileInfo::exists(out))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 exists; nothing written").arg(out));
        // Files are judged as the keyboard of that model would judge them.
        data::KeyboardInfo::setCurrentProfile(profile);
        data::KeyboardInfo::setCurrentModelName(model);

        file::PackageFile package;
        package.modelName = model;
        for (const QString &item : args.mid(1)) {
            // For "SYNTH:3=lead.syx" the colon is at 5 and the '=' is searched from 6, found at 7.
            // That gives category "SYNTH", area text mid(6, 7 - 5 - 1) = "3" and path "lead.syx".
            // An '=' before the colon does not count, and a colon at position 0 (no category name)
            // is refused.
            const int colon = item.indexOf(QLatin1Char(':'));
            const int equals = item.indexOf(QLatin1Char('='), colon + 1);
            if (colon <= 0 || equals < 0)
                throw CliError(QCoreApplication::translate("vaultkeeper-cli", "\"%1\" is not CATEGORY:AREA=FILE").arg(item), CliError::Usage);
            data::DataCategory *category = CliContext::categoryNamed(item.left(colon));
            // The category must exist on this model and have at least one area there.
            if (!profile->holds(category) || profile->areaCount(category) <= 0)
                throw CliError(QCoreApplication::translate("vaultkeeper-cli", "the %1 has no %2 areas").arg(model, category->upperName()), CliError::Usage);
            // areaIndex yields a keyboard-wide index. Subtracting the category's first index gives
            // the position within the category, which is what the package element is stored under.
            const int index = TransferRunner::areaIndex(profile, category, item.mid(colon + 1, equals - colon - 1))
                - profile->firstAreaIndex(category);
            const QString path = item.mid(equals + 1);
            // Each file is checked for its category and the chosen model before it is added. The
            // first file that fails stops the command, and nothing is written.
            const int result = file::SendPlan::prepareFile(category, model, path).result;
            if (result != file::FileResult::Success)
                throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: %2").arg(path, TransferRunner::fileProblem(result, category)));
            package.setElement(category->upperName(), index, path);
        }
        // Saving happens only after every item has passed; a save error names the output path.
        if (!package.save(out))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: %2").arg(out, package.errorString()));
        context.print(QCoreApplication::translate("vaultkeeper-cli", "wrote %1 (%2 files for %3)").arg(out).arg(package.elementCount()).arg(model),
                      QJsonObject{{QStringLiteral("file"), out},
                                  {QStringLiteral("model"), model},
                                  {QStringLiteral("files"), package.elementCount()}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::PackageCreateSubcommand)
