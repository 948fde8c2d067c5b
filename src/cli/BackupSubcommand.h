// backup [FILE]: the keyboard's whole memory into a new backup file; also the first step of
// "restore --backup-first".
#pragma once

#include "cli/CliSubcommand.h"

namespace qel::vkpr::cli {

class BackupSubcommand : public CliSubcommand
{
public:
    QString name() const override;
    QString arguments() const override;
    QString summary() const override;
    void run(CliContext &context, const QStringList &args) override;

    // Backs the keyboard up into a new file at `path` (empty: the dated name in the current
    // folder); its path. Throws CliError, with no file left behind, when it fails.
    static QString backUp(CliContext &context, const QString &path, const QString &note = QString());
};

}
