// package-send FILE.PK7: every file of a package to its area, after one question (or --yes); prints
// what was sent and what this keyboard does not take.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/TransferRunner.h"
#include "comm/KeyboardCommunicator.h"
#include "comm/OutcomeText.h"
#include "comm/PackageSender.h"
#include "data/KeyboardInfo.h"
#include "file/PackageFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

namespace qel::vkpr::cli {

class PackageSendSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("package-send"); }
    QString arguments() const override { return QStringLiteral("FILE.PK7"); }
    QString summary() const override { return QCoreApplication::translate("vaultkeeper-cli", "send every file of a package (asks unless --yes)"); }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 1)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "package-send takes one package file"), CliError::Usage);
        const QString path = args.first();
        file::PackageFile package;
        if (!package.open(path))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: %2").arg(path, package.errorString()));
        // The keyboard is identified before the package is checked, so the refusal text can name
        // both the package's model and the connected one.
        const CliContext::Identity &id = context.identify();
        comm::KeyboardCommunicator &kb = context.communicator();

        comm::PackageSender sender(&kb);
        // The check runs before anything is sent. DamagedEntry lists the damaged parts in
        // sender.damaged, and every other result except Sendable is refused with its outcome text.
        const int checked = sender.check(package);
        if (checked == comm::PackageSender::DamagedEntry)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 is damaged, nothing sent: %2")
                               .arg(path, sender.damaged.join(QStringLiteral("; "))));
        if (checked != comm::PackageSender::Sendable)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: %2").arg(path, comm::OutcomeText::packageRefused(checked, package.modelName, id.model)));
        // Counts the package's target areas that already hold data, so the question can say how
        // many would be replaced.
        const int occupied = sender.occupiedAreas(package);
        // --yes skips the question. Otherwise only "y" or "yes", in any case, goes ahead; an empty
        // line or end of input counts as no.
        if (!context.parser().isSet(QStringLiteral("yes"))
            && !confirm(QCoreApplication::translate("vaultkeeper-cli", "Send package \"%1\" (%2 files) to the %3, replacing %4 areas that hold data? [y/N] ")
                            .arg(QFileInfo(path).fileName())
                            .arg(package.elementCount())
                            .arg(id.model.trimmed())
                            .arg(occupied)))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "nothing sent"));

        // File after file; a failure leaves the rest unsent.
        sender.packageApproved = true;
        // Once this returns, the outcome and the sender's lists describe the whole run.
        TransferRunner::run(sender, package, kb);
        const comm::PackageSender::Outcome &outcome = sender.outcome();
        // Damage can also turn up during the run, and it is reported with the same message as
        // damage found by the check.
        if (!sender.damaged.isEmpty())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 is damaged, nothing sent: %2")
                               .arg(path, sender.damaged.join(QStringLiteral("; "))));
        // Names the item that failed and the error. It then lists what was stored before the
        // failure, or says that none of the package was sent.
        if (outcome.error != comm::CommandErrorCode::NoError)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 failed: %2; %3")
                               .arg(outcome.failedTitle, TransferRunner::errorText(outcome.error),
                                    outcome.storedNames.isEmpty()
                                        ? QCoreApplication::translate("vaultkeeper-cli", "nothing of the package was sent")
                                        : QCoreApplication::translate("vaultkeeper-cli", "sent before it: %1")
                                              .arg(outcome.storedNames.join(QStringLiteral(", ")))));
        // A run without errors can still fail here, when member areas the package does not fill
        // still hold their old data.
        if (!outcome.keptMembers.isEmpty())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli",
                                                       "sent, but the keyboard still holds %1, which cannot be cleared from here")
                               .arg(outcome.keptMembers.join(QStringLiteral(", "))));
        // A run that sent nothing of what the package holds did not do what was asked.
        if (sender.sentNames.isEmpty() && !sender.skippedReasons.isEmpty())
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "nothing sent: %1")
                               .arg(sender.skippedReasons.join(QStringLiteral("; "))));
        QString text;
        for (const QString &name : sender.sentNames)
            text += QCoreApplication::translate("vaultkeeper-cli", "sent %1\n").arg(name);
        for (const QString &reason : sender.skippedReasons)
            text += QCoreApplication::translate("vaultkeeper-cli", "skipped %1\n").arg(reason);
        // The text lists skip reasons, while the JSON gives both the bare skipped names and the
        // reasons. A package with nothing sent and nothing skipped prints a single line.
        context.print(text.isEmpty() ? QCoreApplication::translate("vaultkeeper-cli", "the package holds nothing to send") : text,
                      QJsonObject{{QStringLiteral("sent"), QJsonArray::fromStringList(sender.sentNames)},
                                  {QStringLiteral("skipped"), QJsonArray::fromStringList(sender.skippedNames)},
                                  {QStringLiteral("skippedReasons"), QJsonArray::fromStringList(sender.skippedReasons)}});
    }

private:
    // The question goes to stderr so that stdout carries only the result. It is flushed because it
    // ends without a newline, and the answer is one line read from stdin.
    static bool confirm(const QString &question)
    {
        QTextStream(stderr) << question << Qt::flush;
        const QString answer = QTextStream(stdin).readLine().trimmed();
        return answer.compare(QStringLiteral("y"), Qt::CaseInsensitive) == 0
            || answer.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::PackageSendSubcommand)
