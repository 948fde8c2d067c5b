// One program per keyboard: a lock file per keyboard, in one folder that every process of the machine
// sees. The lock is the kernel's flock on that file, so it goes with its holder however the holder
// ends; the file stays and any user can lock it again, even in a sticky folder they cannot delete in.
#pragma once

#include <QString>
#include <QStringList>

namespace qel::vkpr::etc {

class KeyboardLock
{
public:
    // `key` names the keyboard the same way in every program and every environment: pathKey() of a
    // device file or a simulated keyboard's memory folder, a sound card and its USB path.
    explicit KeyboardLock(const QString &key);
    ~KeyboardLock();
    KeyboardLock(const KeyboardLock &) = delete;
    KeyboardLock &operator=(const KeyboardLock &) = delete;

    // True when this object holds the lock now. `waitMs` < 0 waits as long as another program holds it.
    // A lock left by a program that died is taken over.
    bool tryLock(int waitMs = 0);
    bool isLocked() const { return fd >= 0; }
    QString key() const { return key_; }

    // The key of a keyboard reached through a path: the canonical path, symlinks resolved, so that
    // every spelling of it names one lock. A part that does not exist yet is taken as written.
    static QString pathKey(const QString &path);
    // Where the locks live: /run/lock where this process may write, else a folder of the user's home
    // as the password database names it (no environment variable moves either).
    static QString folder();
    static QString filePath(const QString &key);
    // The sentence shown when another program holds the keyboard; `keyboards` names what is held.
    static QString inUseText(const QStringList &keyboards = {});

private:
    bool tryOnce();

    QString key_;
    QString path;
    int fd = -1;
};

}
