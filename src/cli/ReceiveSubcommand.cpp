// receive CATEGORY AREA [FILE]: an area (or a group of member areas) written as a user data file.
#include "app/DiskUtil.h"
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "cli/TransferRunner.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/MemberRecords.h"
#include "file/NewFile.h"
#include "file/ReceiptKeeper.h"
#include "file/ReceivedFileName.h"
#include "file/Vault.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTextStream>

namespace qel::vkpr::cli {

class ReceiveSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("receive"); }
    QString arguments() const override { return QStringLiteral("CATEGORY AREA [FILE]"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "write an area to a new file (default name as the window gives it)");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 2 && args.size() != 3)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "receive takes a category, an area and optionally a file"), CliError::Usage);
        data::DataCategory *category = context.categoryOnKeyboard(args.at(0));
        const CliContext::Identity &id = context.identify();
        // Turns the area the user typed into a keyboard-wide index, and areaNumber turns it back
        // into the number used in every message.
        const int index = TransferRunner::areaIndex(id.profile, category, args.at(1));
        const int number = id.profile->areaNumber(category, index);
        // Refused before anything is received: a received file never replaces another.
        if (args.size() == 3 && QFileInfo::exists(args.at(2)))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 exists; not overwritten").arg(args.at(2)));

        // A group category is read as n areas of its member category. Any other category is read
        // as its one area.
        const bool group = file::MemberRecords::isGroupCategory(category);
        const data::DataCategory *source = group ? file::MemberRecords::memberCategory(category) : category;
        const int n = group ? file::MemberRecords::groupSize(category) : 1;
        // A group size below 1 means the category has no members known here, and nothing is asked
        // of the keyboard.
        if (n < 1)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 is not known on this keyboard").arg(category->upperName()));

        comm::KeyboardCommunicator &kb = context.communicator();
        const QString label = QCoreApplication::translate("vaultkeeper-cli", "Receiving from %1 Area %2").arg(category->displayName()).arg(number);
        QByteArray data;
        comm::BulkReceiveCommandResult last;
        for (int i = 0; i < n; ++i) {
            // Member areas of group index are index * n to index * n + n - 1; with n = 4 and index
            // 2 that is areas 8 to 11.
            const int area = group ? index * n + i : index;
            // An empty member of a group comes back as no bytes and is recorded as empty.
            const QVariant value = TransferRunner::run(
                [&](const comm::KeyboardCommunicator::Wiring &wire) {
                    return kb.registerBulkReceiveCommand(source->number(), area, label, {}, wire, group);
                },
                label);
            last = value.value<comm::BulkReceiveCommandResult>();
            // An empty area ends the command with its own message rather than the general failure
            // text.
            if (last.error == comm::CommandErrorCode::AreaEmpty)
                throw CliError(QStringLiteral("%1 area %2 is empty; nothing received").arg(category->upperName()).arg(number));
            if (!last.succeeded)
                throw CliError(QCoreApplication::translate("vaultkeeper-cli", "receiving %1 area %2 failed: %3")
                                   .arg(category->upperName())
                                   .arg(number)
                                   .arg(TransferRunner::errorText(last.error)));
            // Each member's bytes are wrapped by recordFor and appended in area order; a single
            // area is kept as received.
            data += group ? file::MemberRecords::recordFor(category, last.data) : last.data;
        }

        // A name the user gave is never replaced; the built name moves on to "name (2).ext", ...
        // A bank or set is named after its last member area, as the window names it.
        const int namedArea = group ? index * n + n - 1 : index;
        QString path = args.value(2);
        std::function<QString(int)> alternative;
        // With no FILE the name is built from category, area, the last received name and the
        // model. The alternative numbers it when that name is taken.
        if (path.isEmpty()) {
            const QString fileName = file::ReceivedFileName::build(category, namedArea, last.name, id.model, n);
            path = fileName;
            alternative = [fileName](int k) { return etc::numberedFileName(fileName, k); };
        } else if (QFileInfo::exists(path)) {
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 exists; not overwritten").arg(path));
        }
        file::NewFile out(path, alternative);
        // FormatError means the received bytes do not form a valid file of the category. Any other
        // failure shows the output's error text, or a general message when that text is empty.
        const int saved = file::AbstractFile::saveReceived(category, data, out);
        if (saved != file::FileResult::Success)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: %2").arg(path, saved == file::FileResult::FormatError
                                                                  ? QCoreApplication::translate("vaultkeeper-cli", "the received data is no valid file")
                                                                  : out.errorString().isEmpty() ? QCoreApplication::translate("vaultkeeper-cli", "cannot be written")
                                                                                                : out.errorString()));
        // Only with a built name can the file have landed under a numbered alternative, so the
        // name reported is the target's file name.
        if (alternative)
            path = QFileInfo(out.target()).fileName();
        // The marks on the window's keyboard pane learn what this area holds; a receipt that cannot
        // be kept costs only that mark.
        file::Vault vault(kb.receiptVault());
        QString why;
        // A receipt is kept only when the communicator has a receipt vault path. When keeping
        // fails, a warning goes to stderr and the command still succeeds.
        if (!kb.receiptVault().isEmpty()
            && !file::ReceiptKeeper::keep(vault, {id.profile, id.model, id.identifier}, category, namedArea, last.name, data, &why))
            QTextStream(stderr) << QCoreApplication::translate("vaultkeeper-cli", "the Vault did not keep what was received: %1").arg(why) << '\n';
        // The byte count is of the assembled data, so for a group it includes what recordFor
        // added.
        context.print(QCoreApplication::translate("vaultkeeper-cli", "received %1 area %2 into %3 (%4 bytes)")
                          .arg(category->upperName())
                          .arg(number)
                          .arg(path)
                          .arg(data.size()),
                      QJsonObject{{QStringLiteral("category"), category->upperName()},
                                  {QStringLiteral("area"), number},
                                  {QStringLiteral("file"), path},
                                  {QStringLiteral("bytes"), data.size()}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::ReceiveSubcommand)
