// identify: the keyboard's model name, identifier and the profile chosen for it.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "data/KeyboardInfo.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Prints the identity cached in the context; connecting and profile selection happen inside
// identify().
class IdentifySubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("identify"); }
    QString arguments() const override { return {}; }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "model name, identifier and profile of the keyboard"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (!args.isEmpty())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "identify takes no arguments"), CliError::Usage);
        // Throws when the keyboard does not answer or is not supported, so every field used below
        // is set.
        const CliContext::Identity &id = context.identify();
        // The profile as a user knows it: the model and identifier it was made for.
        const QString profile = QStringLiteral("%1, %2").arg(id.profile->modelName().trimmed(), id.identifier);
        // The three lines are joined with "\n"; print() adds only the final newline.
        context.print(QCoreApplication::translate("vaultkeeper-cli", "model: %1\nidentifier: %2\nprofile: %3").arg(id.model, id.identifier, profile),
                      QJsonObject{{QStringLiteral("model"), id.model},
                                  {QStringLiteral("identifier"), id.identifier},
                                  {QStringLiteral("profile"), profile}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::IdentifySubcommand)
