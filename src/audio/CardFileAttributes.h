// Protection of the files on the keyboard's SD card between updates: on a FAT file system the
// hidden, system and read-only attributes; on any other file system only the write permissions.
#pragma once

#include <QString>

namespace qel::vkpr::audio {

class CardFileAttributes
{
public:
    struct State
    {
        bool onFat = false; // the attributes below come from the FAT directory entry
        bool hidden = false;
        bool system = false;
        bool readOnly = false;
    };

    // Clears hidden and system and adds the owner's write permission, ready for an update.
    static bool makeWritable(const QString &path);
    // Removes every write permission and sets hidden and system.
    static bool protect(const QString &path);
    static State read(const QString &path);
};

}
