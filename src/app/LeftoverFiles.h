// Temporary files that a write cut short (a crash, a kill, a power cut) left in this program's folders.
#pragma once

#include <QStringList>

namespace qel::vkpr::etc {

class LeftoverFiles
{
public:
    // The folders of the settings this program writes in, and the folders below them (backups,
    // History and its category folders, the Vault) down to a few levels.
    static QStringList folders();
    // Removes the orphaned temporary files of this program there (never those of a running
    // process); returns how many. Called once at start by the window, the demo and the CLI.
    static int remove();
};

}
