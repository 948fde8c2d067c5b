// Package files: the index and entries as written, what is refused on opening, and saves that never
// lose the previous package.
#include "package_helper.h"

#include "file/PackageFile.h"
#include "file/PackageIndex.h"
#include "file/ZipHandler.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using file::PackageFile;
using namespace packagetest;

class PackageFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and deletes all files in the shared folder, hidden ones
    // included, so each test sees only what it creates.
    void init();
    void writesIndexAndEntries();
    void namesSurvive_data();
    void namesSurvive();
    void refusedIndexes_data();
    void refusedIndexes();
    void oddLinesOnly();
    void lineWithoutKeyIsSkipped();
    void savingOverSourceKeepsElements();
    void failedSaveKeepsPreviousPackage();
    void sharedSuffixGetsDistinctEntries();
    void removeAndCompatibility();

private:
    QString source(const QString &name, const QByteArray &bytes);
    QString openIndex(const QStringList &lines);
    QTemporaryDir dir;
};

void PackageFileTest::init()
{
    QVERIFY(dir.isValid());
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

// Writes the bytes under name in the shared folder and returns the full path for setElement; the
// result of writeFile is not checked.
QString PackageFileTest::source(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

void PackageFileTest::writesIndexAndEntries()
{
    PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    package.setElement(QStringLiteral("RHYTHM"), 0, source(QStringLiteral("ab.AC7"), "first"));
    package.setElement(QStringLiteral("RHYTHM"), 3, source(QStringLiteral("c.AC7"), "fourth"));
    package.setElement(QStringLiteral("SONG"), 1, source(QStringLiteral("tune.CMF"), "song"));
    package.setElement(QStringLiteral("SONG"), 2, dir.filePath(QStringLiteral("missing.CMF"))); // ignored
    const QString path = dir.filePath(QStringLiteral("gig.PK7"));
    // save is the form that never replaces; gig.PK7 does not exist yet, so it may write.
    QVERIFY2(package.save(path), qPrintable(package.errorString()));

    QByteArray index;
    QVERIFY(etc::ZipHandler::readFile(path, QStringLiteral("package.dat"), index, 1 << 20));
    // RHYTHM areas 1 and 2 are empty, so four empty fields separate 0.AC7 from 3.AC7. SONG area 0
    // is empty, giving "SONG:::1.CMF". The element whose source was missing left nothing in the
    // index. Entry names are the area number plus the source's suffix, and the last field of each
    // pair encodes the source's name.
    QCOMPARE(index, indexText({QStringLiteral("ORVEN QEL VAULTKEEPER PACKAGE FILE"), QStringLiteral("VERSION:1"),
                               QStringLiteral("MODELNAME:Ferro-B1"),
                               QStringLiteral("RHYTHM:0.AC7:61622e414337:::::3.AC7:632e414337"),
                               QStringLiteral("SONG:::1.CMF:74756e652e434d46")}));
    QByteArray entry;
    QVERIFY(etc::ZipHandler::readFile(path, QStringLiteral("3.AC7"), entry, 1 << 20));
    QCOMPARE(entry, QByteArray("fourth"));

    PackageFile reopened;
    QVERIFY2(reopened.open(path), qPrintable(reopened.errorString()));
    QCOMPARE(reopened.modelName, QStringLiteral("Ferro-B1"));
    // Three elements, because the missing source was never stored.
    QCOMPARE(reopened.elementCount(), 3);
    QVERIFY(!reopened.element(QStringLiteral("RHYTHM"), 1));
    // The original name comes back, not the entry name 3.AC7.
    QCOMPARE(reopened.element(QStringLiteral("RHYTHM"), 3)->name, QStringLiteral("c.AC7"));
    QVERIFY(reopened.elementData(QStringLiteral("SONG"), 1, entry));
    QCOMPARE(entry, QByteArray("song"));
}

void PackageFileTest::namesSurvive_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("ascii") << QStringLiteral("Intro.AC7");
    QTest::newRow("accents") << QStringLiteral("Café Noël.AC7");
    QTest::newRow("kana") << QStringLiteral("ワルツ.AC7");
    QTest::newRow("colon in name") << QStringLiteral("a:b.AC7");
}

void PackageFileTest::namesSurvive()
{
    QFETCH(QString, name);
    PackageFile package;
    package.modelName = QStringLiteral("Ferro-A1");
    package.setElement(QStringLiteral("RHYTHM"), 2, source(name, "x"));
    const QString path = dir.filePath(QStringLiteral("names.PK7"));
    QVERIFY2(package.save(path), qPrintable(package.errorString()));
    PackageFile reopened;
    QVERIFY2(reopened.open(path), qPrintable(reopened.errorString()));
    QVERIFY(reopened.element(QStringLiteral("RHYTHM"), 2));
    // The name travels through the encoded field, so a colon in it never meets the field
    // separator, and accented or kana names come back unchanged.
    QCOMPARE(reopened.element(QStringLiteral("RHYTHM"), 2)->name, name);
}

void PackageFileTest::refusedIndexes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("withIndex");
    const QString header = QStringLiteral("ORVEN QEL VAULTKEEPER PACKAGE FILE");
    // A version other than 1 is refused.
    QTest::newRow("version 2") << QStringList{header, QStringLiteral("VERSION:2"), QStringLiteral("MODELNAME:Ferro-B1")} << true;
    // A model name that is empty, blank, only carriage returns, or contains a colon is refused, as
    // the next rows show.
    QTest::newRow("empty model") << QStringList{header, QStringLiteral("VERSION:1"), QStringLiteral("MODELNAME:")} << true;
    QTest::newRow("blank model") << QStringList{header, QStringLiteral("VERSION:1"), QStringLiteral("MODELNAME: \t")} << true;
    QTest::newRow("stray carriage return as model") << QStringList{header, QStringLiteral("VERSION:1"), QStringLiteral("MODELNAME:\r\r")} << true;
    QTest::newRow("model with colon") << QStringList{header, QStringLiteral("VERSION:1"), QStringLiteral("MODELNAME:a:b")} << true;
    // Refused because the header line is different.
    QTest::newRow("other header") << QStringList{QStringLiteral("PACKAGE"), QStringLiteral("VERSION:1"), QStringLiteral("MODELNAME:Ferro-B1")} << true;
    // Refused because there is no model line.
    QTest::newRow("two lines") << QStringList{header, QStringLiteral("VERSION:1")} << true;
    // The empty line ends the index, so VERSION and MODELNAME after it are never read.
    QTest::newRow("empty line ends it") << QStringList{header, QString(), QStringLiteral("VERSION:1"), QStringLiteral("MODELNAME:Ferro-B1")} << true;
    // Entry names with path parts are refused at open, in the same way ZipHandler refuses unsafe
    // names.
    QTest::newRow("climbing entry") << QStringList{header, QStringLiteral("VERSION:1"), QStringLiteral("MODELNAME:Ferro-B1"), QStringLiteral("RHYTHM:../../x.AC7:61")} << true;
    QTest::newRow("absolute entry") << QStringList{header, QStringLiteral("VERSION:1"), QStringLiteral("MODELNAME:Ferro-B1"), QStringLiteral("RHYTHM:/tmp/x:61")} << true;
    QTest::newRow("no index entry") << QStringList{} << false;
}

void PackageFileTest::refusedIndexes()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, withIndex);
    const QString path = dir.filePath(QStringLiteral("refused.PK7"));
    // 0.AC7 is present in every row, so each refusal comes from the index alone and not from a
    // missing entry.
    QList<Entry> entries{{QStringLiteral("0.AC7"), "data"}};
    if (withIndex)
        entries.prepend({QStringLiteral("package.dat"), indexText(lines)});
    QVERIFY(writeZip(path, entries));
    PackageFile package;
    package.modelName = QStringLiteral("before");
    QVERIFY(!package.open(path));
    QVERIFY(!package.errorString().isEmpty());
    QCOMPARE(package.modelName, QStringLiteral("before"));
    // A failed open does not take on the path it was given.
    QVERIFY(package.filePath.isEmpty());
}

void PackageFileTest::oddLinesOnly()
{
    const QString path = dir.filePath(QStringLiteral("odd.PK7"));
    // The RHYTHM line has an entry but no name field; the SONG line is complete; NOSUCH is an
    // unknown category whose entry is not even in the archive.
    QVERIFY(writeZip(path, {{QStringLiteral("package.dat"),
                             indexText({QStringLiteral("ORVEN QEL VAULTKEEPER PACKAGE FILE"), QStringLiteral("VERSION:1"),
                                        QStringLiteral("MODELNAME:Ferro-B1"), QStringLiteral("RHYTHM:0.AC7"),
                                        QStringLiteral("SONG:0.CMF:61"), QStringLiteral("NOSUCH:0.XYZ:62")})},
                            {QStringLiteral("0.CMF"), "s"}}));
    PackageFile package;
    QVERIFY2(package.open(path), qPrintable(package.errorString()));
    // The incomplete RHYTHM line is dropped while the unknown category is kept, because opening
    // does not require the named entries to exist.
    QCOMPARE(package.categories.keys(), (QStringList{QStringLiteral("NOSUCH"), QStringLiteral("SONG")}));
    // The name is taken from the line's last field, not from the entry name 0.CMF.
    QCOMPARE(package.element(QStringLiteral("SONG"), 0)->name, QStringLiteral("a"));
}

// Found by fuzzing: a category line whose key reads as blank (it begins with a zero byte, or is a
// carriage return) was kept, and written back as an empty line, which ends an index: every category
// after it was lost.
void PackageFileTest::lineWithoutKeyIsSkipped()
{
    // The explicit length 11 keeps every raw byte, including the embedded zero: a zero byte, six
    // letters, a newline, two carriage returns, a newline. That makes two keyless lines, and
    // ":0.AC7:61" adds a third with an empty key.
    const QByteArray bytes = indexText({QStringLiteral("ORVEN QEL VAULTKEEPER PACKAGE FILE"), QStringLiteral("VERSION:1"),
                                        QStringLiteral("MODELNAME:Ferro-B1")})
        + QByteArray("\0RHYTHM\n\r\r\n", 11) + indexText({QStringLiteral(":0.AC7:61"), QStringLiteral("SONG:0.CMF:61")});
    file::PackageIndex index;
    QVERIFY(file::PackageIndex::parse(bytes, index));
    file::PackageIndex again;
    // The round trip is the point: a keyless line written back could turn into an empty line, and
    // SONG after it must still be read.
    QVERIFY(file::PackageIndex::parse(index.toBytes(), again));
    QStringList keys;
    for (const file::PackageIndex::Line &line : qAsConst(again.lines))
        keys << line.key;
    // Only SONG survives; none of the three keyless lines remains.
    QCOMPARE(keys, QStringList{QStringLiteral("SONG")});
}

void PackageFileTest::savingOverSourceKeepsElements()
{
    const QString path = dir.filePath(QStringLiteral("set.PK7"));
    {
        PackageFile package;
        package.modelName = QStringLiteral("Ferro-B1");
        package.setElement(QStringLiteral("RHYTHM"), 0, source(QStringLiteral("r.AC7"), "rhythm bytes"));
        package.setElement(QStringLiteral("TONE"), 4, source(QStringLiteral("t.TON"), "tone bytes"));
        QVERIFY(package.save(path));
    }
    // The files it was made from are gone: only the archive holds them now.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("r.AC7"))));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("t.TON"))));

    PackageFile package;
    QVERIFY(package.open(path));
    package.setElement(QStringLiteral("RHYTHM"), 1, source(QStringLiteral("new.AC7"), "new rhythm"));
    // replace writes over the very file it copies old elements from, so the new package is built
    // beside it before the old one goes. The second run shows that elements already copied once
    // can be copied again.
    QVERIFY2(package.replace(path), qPrintable(package.errorString()));
    QVERIFY2(package.replace(path), qPrintable(package.errorString())); // and once more, all from the archive

    PackageFile reopened;
    QVERIFY(reopened.open(path));
    QByteArray bytes;
    QVERIFY(reopened.elementData(QStringLiteral("RHYTHM"), 0, bytes));
    QCOMPARE(bytes, QByteArray("rhythm bytes"));
    QVERIFY(reopened.elementData(QStringLiteral("RHYTHM"), 1, bytes));
    QCOMPARE(bytes, QByteArray("new rhythm"));
    QVERIFY(reopened.elementData(QStringLiteral("TONE"), 4, bytes));
    QCOMPARE(bytes, QByteArray("tone bytes"));
    // The original name survives being copied twice from the archive.
    QCOMPARE(reopened.element(QStringLiteral("TONE"), 4)->name, QStringLiteral("t.TON"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("new.AC7"), QStringLiteral("set.PK7")}));
}

void PackageFileTest::failedSaveKeepsPreviousPackage()
{
    const QString path = dir.filePath(QStringLiteral("keep.PK7"));
    PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    package.setElement(QStringLiteral("RHYTHM"), 0, source(QStringLiteral("r.AC7"), "rhythm"));
    QVERIFY(package.save(path));
    // The exact bytes are kept so the later failures can be shown to leave the file untouched.
    const QByteArray before = readAll(path);

    // A file that vanished before the next save makes it fail; the package on disk stays as it was.
    package.setElement(QStringLiteral("SONG"), 0, source(QStringLiteral("s.CMF"), "song"));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("s.CMF"))));
    // The vanished source makes replace fail, with an error naming s.CMF. The checks below show
    // the old package and folder unchanged, with no temporary file left.
    QVERIFY(!package.replace(path));
    QVERIFY(package.errorString().contains(QStringLiteral("s.CMF")));
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("keep.PK7"), QStringLiteral("r.AC7")}));

    // Without being asked to replace, an existing package is never written over; a read-only one
    // is not replaced even when asked.
    package.removeElement(QStringLiteral("SONG"), 0);
    // save never replaces, so an existing package fails with an "exists" error.
    QVERIFY(!package.save(path));
    QVERIFY2(package.errorString().contains(QStringLiteral("exists")), qPrintable(package.errorString()));
    // SONG was removed, so the only remaining reason for replace to fail is the read-only file.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(!package.replace(path));
    QVERIFY2(package.errorString().contains(QStringLiteral("read-only")), qPrintable(package.errorString()));
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("keep.PK7"), QStringLiteral("r.AC7")}));
    // A replace the user agreed to keeps the permissions the file had.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY2(package.replace(path), qPrintable(package.errorString()));
    // QFile::permissions also reports ReadUser, WriteUser and ExeUser, which depend on who runs
    // the test, so they are masked out before the owner and group bits are compared.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    // A folder that cannot be written fails before anything changes.
    PackageFile other;
    other.modelName = QStringLiteral("Ferro-B1");
    other.setElement(QStringLiteral("RHYTHM"), 0, dir.filePath(QStringLiteral("r.AC7")));
    // A missing folder makes save fail, and filePath stays empty, as after a failed open.
    QVERIFY(!other.save(dir.filePath(QStringLiteral("no/such/folder/x.PK7"))));
    QVERIFY(other.filePath.isEmpty());
}

void PackageFileTest::sharedSuffixGetsDistinctEntries()
{
    // A Registration area may hold a bank file: both categories' area 0 would be "0.RBK".
    PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    package.setElement(QStringLiteral("REGISTRATION"), 0, source(QStringLiteral("one.RBK"), "registration"));
    package.setElement(QStringLiteral("REGISTRATION BANK"), 0, source(QStringLiteral("two.rbk"), "bank"));
    const QString path = dir.filePath(QStringLiteral("shared.PK7"));
    QVERIFY(package.save(path));
    // The two area-0 names count as a clash even though their suffixes differ in case. The first
    // claimant keeps 0.RBK.
    QCOMPARE(package.element(QStringLiteral("REGISTRATION"), 0)->entryName, QStringLiteral("0.RBK"));
    // The second claimant gets "_2" after the area number and keeps its source's lowercase suffix.
    QCOMPARE(package.element(QStringLiteral("REGISTRATION BANK"), 0)->entryName, QStringLiteral("0_2.rbk"));
    PackageFile reopened;
    QVERIFY(reopened.open(path));
    QByteArray bytes;
    QVERIFY(reopened.elementData(QStringLiteral("REGISTRATION"), 0, bytes));
    QCOMPARE(bytes, QByteArray("registration"));
    QVERIFY(reopened.elementData(QStringLiteral("REGISTRATION BANK"), 0, bytes));
    QCOMPARE(bytes, QByteArray("bank"));
}

void PackageFileTest::removeAndCompatibility()
{
    PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    package.setElement(QStringLiteral("RHYTHM"), 0, source(QStringLiteral("a.AC7"), "a"));
    package.setElement(QStringLiteral("RHYTHM"), 5, source(QStringLiteral("b.AC7"), "b"));
    QVERIFY(package.removeElement(QStringLiteral("RHYTHM"), 5));
    // Removing the same area again reports false, since nothing is left there.
    QVERIFY(!package.removeElement(QStringLiteral("RHYTHM"), 5));
    QCOMPARE(package.categories.value(QStringLiteral("RHYTHM")).elements.size(), 1);
    QVERIFY(package.removeElement(QStringLiteral("RHYTHM"), 0));
    // Removing a category's last element drops the category itself.
    QVERIFY(package.categories.isEmpty());

    // A package for Ferro-B1 counts as compatible with Ferro-B3 but not with Ferro-A1 or an
    // unrelated model name.
    QVERIFY(package.isCompatible(QStringLiteral("Ferro-B3")));
    QVERIFY(!package.isCompatible(QStringLiteral("Ferro-A1")));
    QVERIFY(!package.isCompatible(QStringLiteral("Other")));
}

QTEST_GUILESS_MAIN(PackageFileTest)
#include "tst_packagefile.moc"
