// Tells whether another copy of the program already runs for this user.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

namespace qel::vkpr::etc {

class MultipleRunDetector : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MultipleRunDetector)
public:
    // The name every copy agrees on; the lock file is named after it.
    static const char *const MutexName;

    // Takes the lock for the lifetime of this object. A lock left by a copy that died
    // (its process is gone) is taken over.
    explicit MultipleRunDetector(QObject *parent = nullptr);

    // True when another copy holds the lock, or the lock could not be taken at all.
    bool isAlreadyRunning() const { return alreadyRunning; }

    // Where the lock lives: the user's runtime folder, else the temporary folder.
    static QString lockFilePath();

private:
    QLockFile lock;
    bool alreadyRunning = true;
};

}
