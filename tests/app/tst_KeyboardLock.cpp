// The keyboard lock: one key per keyboard however its folder is reached, one place whatever the
// environment says, one holder at a time, and a dead holder's lock taken over.
#include "app/KeyboardLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using qel::vkpr::etc::KeyboardLock;

class TestKeyboardLock : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString real;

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
        QVERIFY(QFile::link(real, dir.filePath(QStringLiteral("link"))));
        QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("parent-link"))));
    }

    void everySpellingOfAFolderIsOneKey_data()
    {
        QTest::addColumn<QString>("spelling");     // relative to the temporary folder
        QTest::addColumn<QString>("target");       // the same, without links
        QTest::newRow("a link to the folder") << "link" << "keyboard";
        QTest::newRow("a link to its parent") << "parent-link/keyboard" << "keyboard";
        QTest::newRow("dots and a trailing slash") << "keyboard/./sub/../" << "keyboard";
        QTest::newRow("a folder not made yet, behind a link") << "link/new/deeper" << "keyboard/new/deeper";
    }

    void everySpellingOfAFolderIsOneKey()
    {
        QFETCH(QString, spelling);
        QFETCH(QString, target);
        QDir(real).mkpath(QStringLiteral("sub"));
        QCOMPARE(KeyboardLock::pathKey(dir.filePath(spelling)), KeyboardLock::pathKey(dir.filePath(target)));
        QVERIFY(KeyboardLock::pathKey(dir.filePath(target)).endsWith(target));
        QVERIFY(KeyboardLock::pathKey(dir.filePath(spelling)) != KeyboardLock::pathKey(dir.filePath(QStringLiteral("other"))));
    }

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
        const QByteArray saved = qgetenv(variable.constData());
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        if (value.isEmpty())
            qunsetenv(variable.constData());
        else
            qputenv(variable.constData(), value.toLocal8Bit());
        const QString after = KeyboardLock::filePath(key);
        KeyboardLock held(key);
        const bool locked = held.tryLock();
        if (wasSet)
            qputenv(variable.constData(), saved);
        else
            qunsetenv(variable.constData());
        QCOMPARE(after, before);
        QVERIFY(locked);
        QVERIFY(!KeyboardLock(key).tryLock());     // seen from the first environment too
    }

    void oneHolderAtATime()
    {
        const QString key = uniqueKey("holder");
        auto first = std::make_unique<KeyboardLock>(key);
        KeyboardLock second(key);
        QVERIFY(first->tryLock());
        QVERIFY(!second.tryLock());
        QVERIFY(KeyboardLock(uniqueKey("another keyboard")).tryLock());
        first.reset();
        QVERIFY(second.tryLock());
    }

    void aDeadHoldersLockIsTakenOver()
    {
        const QString key = uniqueKey("crashed");
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Ends without unlocking, as a crash does.
            KeyboardLock crashed(key);
            ::_exit(crashed.tryLock() ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFile::exists(KeyboardLock::filePath(key)));
        KeyboardLock next(key);
        QVERIFY(next.tryLock());
    }
};

QTEST_GUILESS_MAIN(TestKeyboardLock)
#include "tst_KeyboardLock.moc"
