// Writing a file: the target appears whole or not at all, an existing file is replaced only when
// asked (never a read-only one), and temporary files are cleaned up by whoever finds them orphaned.
#include "file/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace qel::vkpr;
using file::NewFile;

namespace {

// Reads a whole file for comparison. A file that cannot be opened yields the marker "<missing>",
// so a vanished target fails the compare instead of matching some expected content.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Lists plain, hidden and system files sorted by name. Hidden files must be included because
// temporary names begin with a dot (see leftoversOfDeadProcessesOnly); without them a stray
// temporary file would go unseen.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}

class NewFileTest : public QObject
{
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
    void nothingUnderTheNameUntilCommit();
    void readOnlyFolderFailsWithoutTrace();
    void leftoversOfDeadProcessesOnly();
};

void NewFileTest::modes_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("after");
    // Modes and statuses travel as int because the table columns hold plain types. Each row pairs
    // a starting state with the expected status and the bytes the target must hold afterwards.
    const int keep = int(NewFile::Mode::NoReplace), replace = int(NewFile::Mode::Replace);
    QTest::newRow("new") << false << false << keep << int(NewFile::Status::Success) << QByteArray("new");
    QTest::newRow("existing kept") << true << false << keep << int(NewFile::Status::Exists) << QByteArray("old");
    QTest::newRow("replaced when asked") << true << false << replace << int(NewFile::Status::Success) << QByteArray("new");
    // This row asks to replace, yet expects CannotWrite and the old bytes untouched.
    QTest::newRow("read-only never replaced") << true << true << replace << int(NewFile::Status::CannotWrite) << QByteArray("old");
}

void NewFileTest::modes()
{
    QFETCH(bool, exists);
    QFETCH(bool, readOnly);
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("gig.PK7"));
    if (exists) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.close();
        if (readOnly)
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    QString error;
    QCOMPARE(int(NewFile::write(target, "new", NewFile::Mode(mode), &error)), status);
    QCOMPARE(contents(target), after);
    // Whatever the outcome, the folder must hold only the target: no temporary file may survive a
    // success or a refusal.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("gig.PK7")});
    if (status != int(NewFile::Status::Success))
        QVERIFY2(!error.isEmpty(), "a failure says why");
}

void NewFileTest::nothingUnderTheNameUntilCommit()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("song.CMF"));
    {
        NewFile file(target);
        QVERIFY(file.open());
        QVERIFY(file.write(QByteArray(100000, 'x')));
        // While the 100000 bytes go to the temporary file, the target name stays absent.
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(NewFile::isTemporaryName(QFileInfo(file.temporaryPath()).fileName()));
        // Dropped without commit: as if the write had failed half-way.
    }
    // Destroying an uncommitted file removes its temporary file, so the folder ends up empty.
    QVERIFY(entries(dir.path()).isEmpty());

    // Two writers of one name: the second finds the first's file and keeps it.
    NewFile first(target), second(target);
    QVERIFY(first.open());
    // Both opens succeed because each writer gets its own temporary file; the clash only shows at
    // commit.
    QVERIFY(second.open());
    QVERIFY(first.write("first"));
    QVERIFY(second.write("second"));
    QCOMPARE(first.commit(), NewFile::Status::Success);
    // The second commit finds the name taken and reports Exists instead of overwriting. The
    // listing below shows its temporary file was removed too.
    QCOMPARE(second.commit(), NewFile::Status::Exists);
    QCOMPARE(contents(target), QByteArray("first"));
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("song.CMF")});
}

void NewFileTest::readOnlyFolderFailsWithoutTrace()
{
    // Root bypasses directory permissions, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders; the read-only mount case is covered by the output table");
    QTemporaryDir dir;
    // The owner may list and enter the folder but not create files in it.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QString error;
    QCOMPARE(NewFile::write(dir.filePath(QStringLiteral("a.AC7")), "x", NewFile::Mode::NoReplace, &error),
             NewFile::Status::CannotWrite);
    QVERIFY(!error.isEmpty());
    // Write permission is restored so QTemporaryDir can delete the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void NewFileTest::leftoversOfDeadProcessesOnly()
{
    QTemporaryDir dir;
    // A process that has ended: its number is free (a reused number only delays the clean-up).
    QProcess done;
    done.start(QStringLiteral("true"), QStringList());
    QVERIFY(done.waitForFinished());
    // If the id reads as 0 once the process has finished, a fixed large number is used in its
    // place.
    const qint64 deadPid = done.processId() > 0 ? done.processId() : 999999;
    const QStringList names{
        QStringLiteral(".a.AC7.%1-abc123.vktmp").arg(deadPid),
        QStringLiteral(".b.AC7.%1-abc123.vktmp").arg(::getpid()),  // still being written by us
        QStringLiteral("c.AC7.vktmp"),                               // not our pattern
        QStringLiteral(".d.AC7"),
    };
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Only the first file both matches the temporary pattern and carries the id of an ended
    // process. The second carries this process's id, so it is still in use, and the last two don't
    // match the pattern, so exactly one is removed.
    QCOMPARE(NewFile::removeLeftovers(dir.path()), 1);
    // Name order puts the dot-prefixed files before "c.AC7.vktmp", hence indices 1, 3, 2.
    QCOMPARE(entries(dir.path()), (QStringList{names[1], names[3], names[2]}));
}

QTEST_GUILESS_MAIN(NewFileTest)
#include "tst_newfile.moc"
