// The keyboard lock: one key per keyboard however its folder is reached, one place whatever the
// environment says, one holder at a time, and a dead holder's lock taken over, also by another user.
#include "app/KeyboardLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using qel::vkpr::etc::KeyboardLock;

// Qt Test runs each private slot as a test, in declaration order, after initTestCase; the
// QTemporaryDir member lives as long as this object and is removed with it.
class TestKeyboardLock : public QObject
{
    Q_OBJECT

private:
    // Holds the real keyboard folder plus two symlinks, one to that folder and one to the
    // temporary folder itself, so one place can be reached by several paths.
    QTemporaryDir dir;
    // Absolute path of the real "keyboard" folder; the spelling tests create a subfolder in it.
    QString real;

    // The process id in the key keeps two test runs on one machine from sharing a lock; the name
    // separates cases within a run, e.g. pid 4242 and "holder" give "test-lock:4242:holder".
    QString uniqueKey(const char *name) const
    {
        return QStringLiteral("test-lock:%1:%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(name));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        real = dir.filePath(QStringLiteral("keyboard"));
        QVERIFY(QDir().mkpath(real));
        // QFile::link fails when the name already exists, so these links are made once, in the
        // fresh temporary folder.
        QVERIFY(QFile::link(real, dir.filePath(QStringLiteral("link"))));
        QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("parent-link"))));
    }

    // Each row pairs a path reached through a symlink, dot segments or a missing tail with the
    // plain path it must resolve to.
    void everySpellingOfAFolderIsOneKey_data()
    {
        QTest::addColumn<QString>("spelling");     // relative to the temporary folder
        QTest::addColumn<QString>("target");       // the same, without links
        QTest::newRow("a link to the folder") << "link" << "keyboard";
        QTest::newRow("a link to its parent") << "parent-link/keyboard" << "keyboard";
        QTest::newRow("dots and a trailing slash") << "keyboard/./sub/../" << "keyboard";
        // Neither path exists on disk, so both must give one key even though they cannot be fully
        // resolved.
        QTest::newRow("a folder not made yet, behind a link") << "link/new/deeper" << "keyboard/new/deeper";
    }

    void everySpellingOfAFolderIsOneKey()
    {
        QFETCH(QString, spelling);
        QFETCH(QString, target);
        // Makes keyboard/sub exist so the "sub/.." spelling names a real folder; mkpath also
        // returns true when the folder is already there, so repeating it for each row changes
        // nothing.
        QDir(real).mkpath(QStringLiteral("sub"));
        // Equal keys mean a second instance cannot get its own lock by taking another route to the
        // same folder.
        QCOMPARE(KeyboardLock::pathKey(dir.filePath(spelling)), KeyboardLock::pathKey(dir.filePath(target)));
        // The key must end with the plain relative path, e.g. "keyboard/new/deeper".
        QVERIFY(KeyboardLock::pathKey(dir.filePath(target)).endsWith(target));
        // A sibling folder must get a different key, so a pathKey that returns one value for
        // everything fails.
        QVERIFY(KeyboardLock::pathKey(dir.filePath(spelling)) != KeyboardLock::pathKey(dir.filePath(QStringLiteral("other"))));
    }

    // Each row changes one environment variable; the lock file's path must be the same before and
    // after.
    void thePlaceDoesNotMoveWithTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("value");        // empty: unset
        QTest::newRow("a runtime folder set") << QByteArray("XDG_RUNTIME_DIR") << dir.path();
        QTest::newRow("no runtime folder (cron, sudo)") << QByteArray("XDG_RUNTIME_DIR") << QString();
        QTest::newRow("another HOME") << QByteArray("HOME") << dir.path();
        QTest::newRow("another temporary folder") << QByteArray("TMPDIR") << dir.path();
    }

    void thePlaceDoesNotMoveWithTheEnvironment()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, value);
        const QString key = uniqueKey("place");
        const QString before = KeyboardLock::filePath(key);
        // qgetenv gives an empty array both when the variable is unset and when it is set to
        // empty, so whether it was set is saved separately for the restore.
        const QByteArray saved = qgetenv(variable.constData());
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        if (value.isEmpty())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value.toLocal8Bit());
        const QString after = KeyboardLock::filePath(key);
        // The lock is made and taken under the changed environment, and the environment is
        // restored before any check, because a failing QVERIFY returns from the slot and would
        // leave the variable changed for later tests.
        KeyboardLock held(key);
        const bool locked = held.tryLock();
        if (wasSet)
            qputenv(variable.constData(), saved);
        else
            qunsetenv(variable.constData());
        QCOMPARE(after, before);
        QVERIFY(locked);
        // held is still alive here, so a lock made under the restored environment must find the
        // same file and be refused.
        QVERIFY(!KeyboardLock(key).tryLock());     // seen from the first environment too
    }

    void oneHolderAtATime()
    {
        const QString key = uniqueKey("holder");
        // first is on the heap so reset() can destroy it partway through; the test relies on
        // destruction releasing the lock.
        auto first = std::make_unique<KeyboardLock>(key);
        KeyboardLock second(key);
        QVERIFY(first->tryLock());
        QVERIFY(!second.tryLock());
        // A different key is independent; this temporary lock is released when it is destroyed at
        // the end of the statement.
        QVERIFY(KeyboardLock(uniqueKey("another keyboard")).tryLock());
        first.reset();
        // The same object that was refused now succeeds, so a failed tryLock leaves the object
        // usable for another try.
        QVERIFY(second.tryLock());
    }

    void aDeadHoldersLockIsTakenOver()
    {
        const QString key = uniqueKey("crashed");
        // Only the child takes the lock; _exit skips destructors and atexit handlers copied from
        // the parent, so nothing releases the lock.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Ends without unlocking, as a crash does.
            KeyboardLock crashed(key);
            ::_exit(crashed.tryLock() ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Exit code 0 means the child really held the lock before it ended.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The file outlives its holder, so the lock cannot simply be the file's existence; the
        // next tryLock must succeed with the file still there.
        QVERIFY(QFile::exists(KeyboardLock::filePath(key)));
        KeyboardLock next(key);
        QVERIFY(next.tryLock());
    }

    // In the shared sticky folder a user cannot remove another user's file: a lock that lived in the
    // file's existence would keep the keyboard from everyone else until the machine restarts.
    void anotherUsersDeadLockIsTakenOver()
    {
        // Zero-initialised so it holds defined values even when stat is never called.
        struct stat folder {};
        if (::getuid() != 0)
            QSKIP("needs root to act as two other users");
        // S_ISVTX is the sticky bit: in such a folder only a file's owner (or root) can unlink it,
        // which is the case this test needs.
        if (KeyboardLock::folder() != QLatin1String("/run/lock") || ::stat("/run/lock", &folder) != 0 || !(folder.st_mode & S_ISVTX))
            QSKIP("no shared sticky /run/lock here");
        const QString key = uniqueKey("another user");
        // As root the parent may unlink any user's file, so a file left by an earlier run of this
        // case is cleared first.
        const QByteArray path = QFile::encodeName(KeyboardLock::filePath(key));
        ::unlink(path.constData());
        // A child acting as `uid` tries the lock; with `hold` it keeps it until told to die.
        int ready[2], release[2];
        // The holder writes one byte to ready once it owns the lock; nothing is ever written to
        // release, so the holder waits in read until it is killed.
        QVERIFY(::pipe(ready) == 0 && ::pipe(release) == 0);
        const auto asUser = [&](uid_t uid, bool hold) {
            const pid_t child = ::fork();
            if (child == 0) {
                // setgid comes before setuid because, once the uid is no longer root, the group
                // can no longer be changed; exit code 2 marks a failed switch, distinct from a
                // refused lock.
                if (::setgid(uid) != 0 || ::setuid(uid) != 0)
                    ::_exit(2);
                KeyboardLock lock(key);
                const bool locked = lock.tryLock();
                if (hold && locked) {
                    char c = 'x';
                    // The byte is written only after the lock is held, so the parent's blocking
                    // read returns only when the holder owns it.
                    if (::write(ready[1], &c, 1) == 1)
                        (void)::read(release[0], &c, 1);
                }
                ::_exit(locked ? 0 : 1);  // no unlock, as a crash
            }
            return child;
        };
        // Gives the exit code, or -1 when waitpid fails or the child ended by a signal, as the
        // SIGKILLed holder does.
        const auto exitOf = [](pid_t child) {
            int status = 0;
            return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        };
        // Holder and contender run as two different non-root users, so in the sticky folder
        // neither can unlink the other's file.
        const pid_t holder = asUser(65534, true);
        QVERIFY(holder > 0);
        char c = 0;
        // Waiting for the byte keeps the contender from starting before the holder has locked.
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        // Exit 1 means tryLock returned false; 2 would mean the user switch failed.
        QCOMPARE(exitOf(asUser(65533, false)), 1);  // held: refused
        ::kill(holder, SIGKILL);
        QCOMPARE(exitOf(holder), -1);
        struct stat left {};
        QVERIFY(::stat(path.constData(), &left) == 0);
        // The dead holder's file is still there and owned by the first user, so the second user
        // must take over the existing file it cannot remove.
        QCOMPARE(left.st_uid, uid_t(65534));
        QCOMPARE(exitOf(asUser(65533, false)), 0);  // its holder died: taken over
        // The children have exited; the parent closes all four pipe ends it still has.
        for (int end : {ready[0], ready[1], release[0], release[1]})
            ::close(end);
        ::unlink(path.constData());
    }
};

QTEST_GUILESS_MAIN(TestKeyboardLock)
#include "tst_KeyboardLock.moc"
