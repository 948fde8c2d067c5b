// One program per keyboard: a lock file per keyboard in the user's runtime folder.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace qel::vkpr::etc {

class KeyboardLock
{
public:
    // `key` names the keyboard the same way in every program: a MIDI port, a device file, a
    // simulated keyboard's memory folder.
    explicit KeyboardLock(const QString &key);
    KeyboardLock(const KeyboardLock &) = delete;
    KeyboardLock &operator=(const KeyboardLock &) = delete;

    // True when this object holds the lock now. `waitMs` < 0 waits as long as another program holds it.
    // A lock left by a program that died is taken over.
    bool tryLock(int waitMs = 0);
    bool isLocked() const { return lock.isLocked(); }
    QString key() const { return key_; }

    // The lock file of a key, in the user's runtime folder (else the temporary folder).
    static QString filePath(const QString &key);
    // The sentence shown when another program holds the keyboard.
    static QString inUseText();

private:
    QString key_;
    QLockFile lock;
};

}
