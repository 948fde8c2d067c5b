// Disk and file-manager helpers: safe names, rename refusals, copying without overwriting, trash.
#include "app/DiskUtil.h"
#include "fresh_home_helper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace etc = qel::vkpr::etc;

namespace {
// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be read returns a marker, so a comparison with expected content fails
    // instead of matching.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
}

class TestDiskUtil : public QObject
{
    Q_OBJECT
public:
    // The FreshHome lives in main() for the whole run, so keeping a reference is enough.
    explicit TestDiskUtil(const FreshHome &home) : home(home) {}

private:
    const FreshHome &home;

private slots:
    void safeFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // Empty names and the two dot names become "_".
        QTest::newRow("empty") << "" << "_";
        QTest::newRow("dot") << "." << "_";
        QTest::newRow("dot dot") << ".." << "_";
        // Device names get a trailing "_" only when they have no extension; com0 is not a device
        // name.
        QTest::newRow("device con") << "con" << "con_";
        QTest::newRow("device any case") << "CoM1" << "CoM1_";
        QTest::newRow("device lpt9") << "lpt9" << "lpt9_";
        QTest::newRow("com0 is no device") << "com0" << "com0";
        QTest::newRow("device with extension") << "nul.txt" << "nul.txt";
        QTest::newRow("leading dot") << ".hidden" << "_hidden";
        // Each slash and only the leading dot become "_": "../../etc/passwd" gives
        // "_._.._etc_passwd".
        QTest::newRow("climbing path") << "../../etc/passwd" << "_._.._etc_passwd";
        QTest::newRow("nine characters") << "a\\b/c:d*e?f\"g<h>i|j" << "a_b_c_d_e_f_g_h_i_j";
        // NUL, newline and DEL each become "_"; the length 7 keeps the embedded NUL in the string.
        QTest::newRow("control characters") << QString::fromUtf8("ab\0c\nd\x7f", 7) << "ab_c_d_";
        // Non-ASCII letters, spaces and dots inside the name are kept.
        QTest::newRow("unchanged") << QString::fromUtf8("Rhythm 01 Ü.AC7") << QString::fromUtf8("Rhythm 01 Ü.AC7");
    }

    void safeFileName()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(etc::safeFileName(name), safe);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("accepted");
        // The rows check that one character is refused and two accepted, together with dot names,
        // a colon, a leading dot and a device name.
        QTest::newRow("single character") << "a" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("dots then one character") << "..a" << false;
        QTest::newRow("colon") << "a:b.AC7" << false;
        QTest::newRow("leading dot") << ".AC7" << false;
        QTest::newRow("device name") << "aux" << false;
        QTest::newRow("two characters") << "ab" << true;
        QTest::newRow("ordinary") << "My Rhythm.AC7" << true;
    }

    void rename()
    {
        QFETCH(QString, newName);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString oldPath = dir.filePath("old.AC7");
        QVERIFY(writeFile(oldPath, "data"));
        QCOMPARE(etc::renameFile(oldPath, dir.filePath(newName)), accepted);
        // The old file is gone only when the rename was accepted, so a refusal must leave it in
        // place.
        QCOMPARE(QFileInfo::exists(oldPath), !accepted);
        if (accepted)
            QCOMPARE(readFile(dir.filePath(newName)), QByteArray("data"));
    }

    void renameNeverReplacesAFile()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("one.AC7"), "one"));
        QVERIFY(writeFile(dir.filePath("two.AC7"), "two"));
        // The existing target is refused, and both files keep their contents.
        QVERIFY(!etc::renameFile(dir.filePath("one.AC7"), dir.filePath("two.AC7")));
        QCOMPARE(readFile(dir.filePath("two.AC7")), QByteArray("two"));
        QCOMPARE(readFile(dir.filePath("one.AC7")), QByteArray("one"));
    }

    void copyKeepsExistingFiles()
    {
        QTemporaryDir source, target;
        QVERIFY(writeFile(source.filePath("song.CMF"), "new"));
        QVERIFY(writeFile(source.filePath("fresh.CMF"), "fresh"));
        QVERIFY(writeFile(source.filePath(".hidden"), "hidden"));
        QVERIFY(writeFile(target.filePath("song.CMF"), "old"));
        QVERIFY(writeFile(target.filePath("song (2).CMF"), "old 2"));
        QVERIFY(writeFile(target.filePath(".hidden"), "old hidden"));

        // song.CMF clashes with both song.CMF and "song (2).CMF", so it lands as "song (3).CMF". A
        // name without an extension gets " (2)" at its end.
        const QFileInfoList files{QFileInfo(source.filePath("song.CMF")), QFileInfo(source.filePath("fresh.CMF")),
                                  QFileInfo(source.filePath(".hidden"))};
        QVERIFY(etc::copyFilesToDirectory(files, QDir(target.path())));
        QCOMPARE(readFile(target.filePath("song.CMF")), QByteArray("old"));
        QCOMPARE(readFile(target.filePath("song (2).CMF")), QByteArray("old 2"));
        QCOMPARE(readFile(target.filePath("song (3).CMF")), QByteArray("new"));
        QCOMPARE(readFile(target.filePath("fresh.CMF")), QByteArray("fresh"));
        QCOMPARE(readFile(target.filePath(".hidden")), QByteArray("old hidden"));
        QCOMPARE(readFile(target.filePath(".hidden (2)")), QByteArray("hidden"));

        // Copying a folder's file into that same folder makes a second copy beside it.
        QVERIFY(etc::copyFilesToDirectory({QFileInfo(target.filePath("fresh.CMF"))}, QDir(target.path())));
        QCOMPARE(readFile(target.filePath("fresh (2).CMF")), QByteArray("fresh"));
    }

    void copyRefusals()
    {
        QTemporaryDir source, target;
        QVERIFY(writeFile(source.filePath("a.AC7"), "a"));
        // These cover an empty list, a missing target folder, a missing source and a folder as the
        // source.
        QVERIFY(!etc::copyFilesToDirectory({}, QDir(target.path())));
        QVERIFY(!etc::copyFilesToDirectory({QFileInfo(source.filePath("a.AC7"))}, QDir(target.filePath("missing"))));
        QVERIFY(!etc::copyFilesToDirectory({QFileInfo(source.filePath("gone.AC7"))}, QDir(target.path())));
        QVERIFY(!etc::copyFilesToDirectory({QFileInfo(source.path())}, QDir(target.path())));
        // None of the refused calls may leave anything behind in the target.
        QVERIFY(QDir(target.path()).isEmpty());
    }

    void moveToTrash()
    {
        // FreshHome points XDG_DATA_HOME at home/.local/share, so the trash is found under
        // dataDir().
        const QString victim = home.path() + QStringLiteral("/victim.AC7");
        QVERIFY(writeFile(victim, "x"));
        QVERIFY(etc::moveToTrash(victim));
        QVERIFY(!QFileInfo::exists(victim));
        QVERIFY(QFileInfo::exists(home.dataDir() + QStringLiteral("/Trash/files/victim.AC7")));
        // A second move of a file that is already gone fails, and so does an empty path.
        QVERIFY(!etc::moveToTrash(victim));
        QVERIFY(!etc::moveToTrash(QString()));

        // A trash that cannot be made refuses, and the file stays where it was (not under the
        // working folder, where Qt would put it).
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/broken")));
        // A plain file named Trash keeps the trash folder from being made.
        QVERIFY(writeFile(home.path() + QStringLiteral("/broken/Trash"), "not a folder"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/broken")));
        QVERIFY(writeFile(victim, "y"));
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(home.path()));
        const bool moved = etc::moveToTrash(victim);
        // The working folder and environment are restored before the checks, because a failing
        // QVERIFY returns at once and would otherwise leave them changed.
        QDir::setCurrent(workingFolder);
        qputenv("XDG_DATA_HOME", dataHome);
        QVERIFY(!moved);
        QVERIFY(QFileInfo::exists(victim));
        QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/files/victim.AC7")));
    }

    void documentsAndEnsureDirectory()
    {
        // Under FreshHome the documents folder is HOME/Documents.
        QCOMPARE(etc::documentsFolder(), home.path() + QStringLiteral("/Documents"));
        const QString nested = home.path() + QStringLiteral("/a/b/c");
        QVERIFY(etc::ensureDirectory(nested));
        QVERIFY(QFileInfo(nested).isDir());
        // Calling again on a folder that exists still succeeds; a path naming a file, or an empty
        // path, fails.
        QVERIFY(etc::ensureDirectory(nested));
        QVERIFY(writeFile(home.path() + QStringLiteral("/plain"), "x"));
        QVERIFY(!etc::ensureDirectory(home.path() + QStringLiteral("/plain")));
        QVERIFY(!etc::ensureDirectory(QString()));
    }

    void volumes()
    {
        const etc::DiskSpace space = etc::diskSpace(QDir(home.path()));
        QVERIFY(space.totalBytes > 0);
        QVERIFY(space.freeBytes <= space.totalBytes);
        // A folder that does not exist reports zero free and zero total bytes.
        const etc::DiskSpace missing = etc::diskSpace(QDir(home.path() + QStringLiteral("/missing")));
        QCOMPARE(missing.freeBytes, quint64(0));
        QCOMPARE(missing.totalBytes, quint64(0));
        QVERIFY(etc::volumeLabel(QString()).isEmpty());
        const QFileInfoList drives = etc::driveList();
        QVERIFY(!drives.isEmpty());
        // The first drive listed is the root "/".
        QCOMPARE(drives.first().absoluteFilePath(), QStringLiteral("/"));
    }
};

VK_FRESH_HOME_MAIN(TestDiskUtil)
#include "tst_DiskUtil.moc"
