// send CATEGORY AREA FILE: a user data file to a keyboard area, checked by the file layer first.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/FixedAnswerChecker.h"
#include "cli/TransferRunner.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "comm/MultipleBulkSendEndCommand.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/MemberRecords.h"
#include "file/SendPlan.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>

namespace qel::vkpr::cli {

class SendSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("send"); }
    QString arguments() const override { return QStringLiteral("CATEGORY AREA FILE"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "send a file to an area (an occupied area only with --yes)");
    }
    QList<QCommandLineOption> options() const override
    {
        return {{QStringLiteral("yes"), QCoreApplication::translate("vaultkeeper-cli", "send: replace the data of an occupied area.")},
                {QStringLiteral("no"), QCoreApplication::translate("vaultkeeper-cli", "send: leave an occupied area alone (the default).")}};
    }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 3)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "send takes a category, an area and a file"), CliError::Usage);
        const bool yes = context.parser().isSet(QStringLiteral("yes"));
        if (yes && context.parser().isSet(QStringLiteral("no")))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "--yes and --no exclude each other"), CliError::Usage);
        data::DataCategory *category = context.categoryOnKeyboard(args.at(0));
        const CliContext::Identity &id = context.identify();
        const int index = TransferRunner::areaIndex(id.profile, category, args.at(1));
        const QString path = args.at(2);

        const file::AbstractFile::Prepared prepared =
            file::SendPlan::prepareFile(category, id.model, path);
        if (prepared.result != file::FileResult::Success)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: %2").arg(path, fileProblem(prepared.result, category)));

        // A group file (registration bank, phrase set) goes out member by member.
        QList<QPair<int, QByteArray>> parts;
        const data::DataCategory *target = category;
        if (file::MemberRecords::isGroupCategory(category)) {
            target = file::MemberRecords::memberCategory(category);
            const int n = file::MemberRecords::groupSize(category);
            const QList<file::MemberRecords::Member> members = file::MemberRecords::membersOf(prepared.file.data());
            for (int i = 0; i < members.size(); ++i)
                if (!members.at(i).data.isEmpty())
                    parts.append({index * n + i, members.at(i).data});
            if (parts.isEmpty())
                throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: the file holds no data to send").arg(path));
        } else {
            parts.append({index, prepared.file->data});
        }

        comm::KeyboardCommunicator &kb = context.communicator();
        FixedAnswerChecker checker(yes);
        const QString label = QCoreApplication::translate("vaultkeeper-cli", "Sending \"%1\"").arg(QFileInfo(path).fileName());
        comm::CommandErrorCode::T error = comm::CommandErrorCode::NoError;
        int bytes = 0;
        for (const QPair<int, QByteArray> &part : parts) {
            // Named copies: a lambda may not capture structured bindings before C++20 (clang refuses).
            const int area = part.first;
            const QByteArray &data = part.second;
            comm::BulkSendCommandInfo info;
            info.name = label;
            info.category = target->number();
            info.area = area;
            const QVariant result = TransferRunner::run(
                [&](const comm::KeyboardCommunicator::Wiring &wire) {
                    return kb.registerBulkSendCommand(target->number(), area, data, {}, &checker, info, wire);
                },
                label);
            error = result.value<comm::BulkSendCommandResult>().error;
            if (error != comm::CommandErrorCode::NoError || checker.wasAsked())
                break;
            bytes += data.size();
        }
        // Keyboards that end each send with EXI need the series closed (or abandoned).
        if (id.profile->endsBulkWithExi()) {
            const int last = parts.last().first;
            if (error == comm::CommandErrorCode::NoError && !checker.wasAsked())
                kb.registerMultipleBulkSendEndCommand(target->number(), last);
            else
                kb.registerRejectCommand(target->number(), last);
            TransferRunner::waitForQueue(kb);
        }
        const int number = id.profile->areaNumber(category, index);
        if (checker.wasAsked() && !yes)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 area %2 holds data; nothing sent (--yes replaces it)")
                               .arg(category->upperName())
                               .arg(number));
        if (error != comm::CommandErrorCode::NoError)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "sending to %1 area %2 failed: %3")
                               .arg(category->upperName())
                               .arg(number)
                               .arg(TransferRunner::errorText(error)));
        context.print(QCoreApplication::translate("vaultkeeper-cli", "sent %1 to %2 area %3 (%4 bytes)").arg(path, category->upperName()).arg(number).arg(bytes),
                      QJsonObject{{QStringLiteral("file"), path},
                                  {QStringLiteral("category"), category->upperName()},
                                  {QStringLiteral("area"), number},
                                  {QStringLiteral("bytes"), bytes}});
    }

private:
    static QString fileProblem(int result, const data::DataCategory *category)
    {
        switch (result) {
        case file::FileResult::CannotRead: return QCoreApplication::translate("vaultkeeper-cli", "cannot be read");
        case file::FileResult::ModelMismatch: return QCoreApplication::translate("vaultkeeper-cli", "was made for a keyboard that does not take it");
        case file::FileResult::TooLarge: return QCoreApplication::translate("vaultkeeper-cli", "is larger than one area holds");
        default: return QCoreApplication::translate("vaultkeeper-cli", "is not a valid %1 file").arg(category->upperName());
        }
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::SendSubcommand)
