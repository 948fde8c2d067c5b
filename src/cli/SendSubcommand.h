// send CATEGORY AREA FILE: a user data file to a keyboard area, checked by the file layer first;
// also the last step of "snapshot-send".
#pragma once

#include "cli/CliSubcommand.h"

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::cli {

class SendSubcommand : public CliSubcommand
{
public:
    QString name() const override;
    QString arguments() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    void run(CliContext &context, const QStringList &args) override;

    // Sends the file at `path` to area `index` of `category` as `send` does (the replace question
    // answered by --yes / --no, History keep) and prints what happened; `shownPath` names the file
    // in messages. Throws CliError when nothing or not all was sent.
    static void sendFile(CliContext &context, data::DataCategory *category, int index, const QString &path,
                         const QString &shownPath);
};

}
