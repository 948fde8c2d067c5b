// Archives from outside: hostile ones are refused or read safely with bounded memory and nothing
// written outside the folder; and real ZIP tools read what we write and write what we read.
#include "package_helper.h"

#include "file/PackageFile.h"
#include "file/ZipHandler.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

using namespace qel::vkpr;
using etc::ZipHandler;
using file::PackageFile;
using namespace packagetest;

namespace {

// Returns the process's peak resident size. ru_maxrss only ever rises, so the difference between
// two readings measures how far the steps between them pushed the high-water mark.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Under AddressSanitizer freed memory stays resident in its quarantine: peak memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
#define VK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_ADDRESS_SANITIZER 1
#endif
#endif

// Peak memory grew by less than `limitMiB` since `before`.
bool grewLessThan(long before, long limitMiB)
{
#ifdef VK_ADDRESS_SANITIZER
    // Under AddressSanitizer the memory check is disabled and always passes.
    Q_UNUSED(before)
    Q_UNUSED(limitMiB)
    return true;
#else
    // ru_maxrss is in kilobytes, so limitMiB is scaled by 1024; for example, 200 becomes 204800.
    return peakKilobytes() - before < limitMiB * 1024;
#endif
}

// A minimal index that opens: header, version, model name and one RHYTHM line pointing area 0 at
// entry 0.AC7 with a name field. Tests add hostile entries around it.
const QStringList goodIndex{QStringLiteral("ORVEN QEL VAULTKEEPER PACKAGE FILE"), QStringLiteral("VERSION:1"),
                            QStringLiteral("MODELNAME:Ferro-B1"), QStringLiteral("RHYTHM:0.AC7:61")};

}

class PackageArchives : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unsafeNamesAreNotExtracted_data();
    void unsafeNamesAreNotExtracted();
    void extractsPlainNames();
    void oversizedEntries_data();
    void oversizedEntries();
    void truncatedArchives_data();
    void truncatedArchives();
    void hugeIndex();
    void realToolsReadOurs();
    void oursReadsPythons();

private:
    QString writtenPackage();
    // One temporary folder serves the whole test case; initTestCase checks it was created, and
    // tests overwrite fixed file names inside it.
    QTemporaryDir dir;
};

void PackageArchives::initTestCase()
{
    QVERIFY(dir.isValid());
}

void PackageArchives::unsafeNamesAreNotExtracted_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("climbs") << QStringLiteral("../../x");
    QTest::newRow("absolute") << QStringLiteral("/tmp/x");
    QTest::newRow("drive letter") << QStringLiteral("C:\\x");
    QTest::newRow("backslashes") << QStringLiteral("..\\..\\x");
    QTest::newRow("folder part") << QStringLiteral("sub/x");
    QTest::newRow("dot dot") << QStringLiteral("..");
}

void PackageArchives::unsafeNamesAreNotExtracted()
{
    QFETCH(QString, name);
    const QString zip = dir.filePath(QStringLiteral("hostile.zip"));
    // "fine.txt" comes before the unsafe name. The empty-folder check below therefore shows that
    // names are vetted before any entry is written, not as each one is extracted.
    QVERIFY(writeZip(zip, {{QStringLiteral("fine.txt"), "fine"}, {name, "evil"}}));
    // Extraction targets outer/a/b, so a name climbing one or two levels would land in outer/a or
    // outer, which is exactly where the checks below look.
    QTemporaryDir outer(dir.filePath(QStringLiteral("outer-XXXXXX")));
    QDir target(outer.path());
    QVERIFY(target.mkpath(QStringLiteral("a/b")));
    QVERIFY(target.cd(QStringLiteral("a/b")));

    ZipHandler::Error::T why = ZipHandler::Error::NoError;
    // The call must refuse the whole archive and report UnsafeName through the out-parameter.
    QVERIFY(!ZipHandler::extractAll(zip, target, 1 << 20, &why));
    QCOMPARE(why, ZipHandler::Error::UnsafeName);
    // Nothing at all was written: not the good entry before it, not the bad one anywhere.
    QVERIFY(target.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QVERIFY(!QFile::exists(outer.filePath(QStringLiteral("x"))));
    QVERIFY(!QFile::exists(outer.filePath(QStringLiteral("a/x"))));
    // The file may exist for other reasons, so for the absolute name the check is only that it
    // does not hold the archive's bytes.
    if (name == QLatin1String("/tmp/x"))
        QVERIFY(readAll(QStringLiteral("/tmp/x")) != "evil");
}

void PackageArchives::extractsPlainNames()
{
    const QString zip = dir.filePath(QStringLiteral("plain.zip"));
    QVERIFY(writeZip(zip, {{QStringLiteral("package.dat"), "index"}, {QStringLiteral("0.AC7"), QByteArray(5000, 'r')}}));
    QTemporaryDir out;
    // Both entries come out under their own plain names with their full contents.
    QVERIFY(ZipHandler::extractAll(zip, QDir(out.path()), 1 << 20));
    QCOMPARE(readAll(out.filePath(QStringLiteral("0.AC7"))), QByteArray(5000, 'r'));
    QCOMPARE(readAll(out.filePath(QStringLiteral("package.dat"))), QByteArray("index"));

    bool thrown = false;
    // An archive that cannot be opened is reported by throwing ZipHandler::Error::T; thrown
    // becomes true only if the thrown value is OpenFailed.
    try {
        ZipHandler::extractAll(dir.filePath(QStringLiteral("none.zip")), QDir(out.path()), 1 << 20);
    } catch (ZipHandler::Error::T error) {
        thrown = error == ZipHandler::Error::OpenFailed;
    }
    QVERIFY(thrown);
}

void PackageArchives::oversizedEntries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inIndex"); // the hostile entry is the index itself, or an area's entry
    // "claim" patches the declared size of a small entry; "honest bomb" declares its full inflated
    // size; "lying bomb" declares a small size but inflates far beyond it.
    QTest::newRow("claims 4 GiB") << QStringLiteral("claim") << false;
    QTest::newRow("index claims 4 GiB") << QStringLiteral("claim") << true;
    QTest::newRow("bomb declared 1 GiB") << QStringLiteral("honest bomb") << false;
    QTest::newRow("bomb declared 1000 bytes") << QStringLiteral("lying bomb") << false;
    QTest::newRow("index bomb declared 100 bytes") << QStringLiteral("lying bomb") << true;
}

void PackageArchives::oversizedEntries()
{
    QFETCH(QString, kind);
    QFETCH(bool, inIndex);
    const QString path = dir.filePath(QStringLiteral("oversized.PK7"));
    // In index rows the hostile entry is package.dat, so open itself must fail; otherwise it is
    // area 0's entry 0.AC7, which only elementData reads.
    const QString entry = inIndex ? QStringLiteral("package.dat") : QStringLiteral("0.AC7");
    const QList<Entry> index{{QStringLiteral("package.dat"), indexText(goodIndex)}};
    if (kind == QLatin1String("claim")) {
        QVERIFY(writeZip(path, index + QList<Entry>{{QStringLiteral("0.AC7"), "small"}}));
        // 0xFFFFFFF0 is just under the 32-bit maximum, nearly 4 GiB, so the reader has to refuse
        // the entry from its declared size without inflating anything.
        QVERIFY(patchClaimedSize(path, entry, 0xFFFFFFF0u));
    } else {
        // Worked values: "honest bomb" declares 1 << 30, which is 1 GiB; "lying bomb" declares 100
        // bytes for the index and 1000 for an area's entry.
        const quint32 declared = kind == QLatin1String("honest bomb") ? (1u << 30) : (inIndex ? 100u : 1000u);
        // For the index bomb no separate index is added, because the bomb is package.dat itself.
        QVERIFY(writeBomb(path, entry, declared, inIndex ? QList<Entry>{} : index));
    }

    const long before = peakKilobytes();
    PackageFile package;
    if (inIndex) {
        QVERIFY(!package.open(path));
        QVERIFY2(package.errorString().contains(QStringLiteral("larger")), qPrintable(package.errorString()));
    } else {
        // Open succeeds here because the hostile entry is only read when its data is asked for.
        QVERIFY2(package.open(path), qPrintable(package.errorString()));
        QByteArray bytes;
        QVERIFY(!package.elementData(QStringLiteral("RHYTHM"), 0, bytes));
        QVERIFY2(package.errorString().contains(QStringLiteral("larger")), qPrintable(package.errorString()));
        QVERIFY(bytes.isEmpty());
        // Saving it elsewhere fails too and leaves no file.
        QVERIFY(!package.save(dir.filePath(QStringLiteral("copy.PK7"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("copy.PK7"))));
    }
    // Nothing near the claimed or inflated size was ever held.
    QVERIFY2(grewLessThan(before, 200), qPrintable(QString::number(peakKilobytes() - before)));
}

QString PackageArchives::writtenPackage()
{
    const QString source = dir.filePath(QStringLiteral("r.AC7"));
    // The distinctive "tail" lets readers check the end of a 3004-byte entry, not just its start.
    writeFile(source, QByteArray(3000, 'q') + "tail");
    const QString song = dir.filePath(QStringLiteral("s.CMF"));
    writeFile(song, QByteArray("song data"));
    PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    package.setElement(QStringLiteral("RHYTHM"), 2, source);
    package.setElement(QStringLiteral("SONG"), 0, song);
    const QString path = dir.filePath(QStringLiteral("written.PK7"));
    return package.replace(path) ? path : QString();
}

void PackageArchives::truncatedArchives_data()
{
    // A keep of 0 or more is the length kept; -2 means half the file; any other negative value
    // drops that many bytes from the end.
    QTest::addColumn<int>("keep");
    QTest::newRow("nothing") << 0;
    QTest::newRow("ten bytes") << 10;
    QTest::newRow("half") << -2;
    QTest::newRow("central directory cut") << -30;
    QTest::newRow("all but one") << -1;
}

void PackageArchives::truncatedArchives()
{
    QFETCH(int, keep);
    const QString written = writtenPackage();
    QVERIFY(!written.isEmpty());
    QByteArray bytes = readAll(written);
    // For example, a 700-byte file keeps 350 bytes for "half" and 670 for "central directory cut".
    bytes.truncate(keep == -2 ? bytes.size() / 2 : keep < 0 ? bytes.size() + keep : keep);
    const QString path = dir.filePath(QStringLiteral("truncated.PK7"));
    QVERIFY(writeFile(path, bytes));
    // Refused, or (when only the end record's last byte is gone) read with every byte intact.
    PackageFile package;
    if (!package.open(path)) {
        // Every refusal must come with an explanation.
        QVERIFY(!package.errorString().isEmpty());
        return;
    }
    // Only the cut that loses the last byte may still open; every other truncation must be
    // refused.
    QVERIFY(keep == -1);
    // bytes is reused as the output buffer; elementData refills it.
    QVERIFY(package.elementData(QStringLiteral("RHYTHM"), 2, bytes));
    QCOMPARE(bytes, QByteArray(3000, 'q') + "tail");
    QVERIFY(package.elementData(QStringLiteral("SONG"), 0, bytes));
    QCOMPARE(bytes, QByteArray("song data"));
}

void PackageArchives::hugeIndex()
{
    QStringList lines = goodIndex;
    // Each extra line is a distinct key. i % 50 makes their entry names repeat over 0.AC7 to
    // 49.AC7, and none of those entries are in the archive.
    for (int i = 0; i < 100000; ++i)
        lines << QStringLiteral("KEY%1:%2.AC7:6e").arg(i).arg(i % 50);
    const QString path = dir.filePath(QStringLiteral("huge.PK7"));
    QVERIFY(writeZip(path, {{QStringLiteral("package.dat"), indexText(lines)}}));
    const long before = peakKilobytes();
    PackageFile package;
    QVERIFY2(package.open(path), qPrintable(package.errorString()));
    // The 100000 generated keys plus RHYTHM from goodIndex give 100001 categories.
    QCOMPARE(package.categories.size(), 100001);
    QByteArray bytes;
    // KEY7 names entry 7.AC7, which the archive lacks. Open still succeeded, so the absence only
    // shows here, as a "missing" error.
    QVERIFY(!package.elementData(QStringLiteral("KEY7"), 0, bytes));
    QVERIFY2(package.errorString().contains(QStringLiteral("missing")), qPrintable(package.errorString()));
    // An index this large must parse without a large jump in peak memory.
    QVERIFY(grewLessThan(before, 200));
}

void PackageArchives::realToolsReadOurs()
{
    const QString path = writtenPackage();
    QVERIFY(!path.isEmpty());
    QByteArray output;
    // unzip -t checks every entry's data and reports "No errors detected" only when all pass.
    QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-t"), path}, &output), 0);
    QVERIFY2(output.contains("No errors detected"), output.constData());

    // The script asserts that package.dat is the first entry and that every entry is deflated with
    // no extra field or comment. It then prints the names in order, the last four bytes of 2.AC7,
    // and the index.
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "names = z.namelist()\n"
        "assert names[0] == 'package.dat', names\n"
        "for i in z.infolist(): assert i.compress_type == zipfile.ZIP_DEFLATED and not i.extra and not i.comment\n"
        "sys.stdout.write(' '.join(names) + '|' + z.read('2.AC7')[-4:].decode() + '|' + z.read('package.dat').decode())\n");
    QCOMPARE(run(QStringLiteral("python3"), {QStringLiteral("-c"), script, path}, &output), 0);
    // Each area takes two fields, entry and name. RHYTHM's empty areas 0 and 1 therefore leave
    // four empty fields before 2.AC7, and entry names are the area number plus the source's
    // suffix.
    QCOMPARE(QString::fromUtf8(output),
             QStringLiteral("package.dat 2.AC7 0.CMF|tail|ORVEN QEL VAULTKEEPER PACKAGE FILE\nVERSION:1\n"
                            "MODELNAME:Ferro-B1\nRHYTHM:::::2.AC7:722e414337\nSONG:0.CMF:732e434d46\n"));
}

void PackageArchives::oursReadsPythons()
{
    const QString path = dir.filePath(QStringLiteral("python.PK7"));
    // Python's index points area 0 at 0.AC7, leaves area 1 empty, and points area 2 at 1.AC7, so
    // entry names need not match area numbers. The last entry is forced to ZIP_STORED.
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('package.dat', 'ORVEN QEL VAULTKEEPER PACKAGE FILE\\nVERSION:1\\nMODELNAME:Ferro-B1\\n'\n"
        "               'RHYTHM:0.AC7:' + 'Gig.AC7'.encode().hex() + ':::1.AC7:' + 'Stored.AC7'.encode().hex() + '\\n')\n"
        "    z.writestr('0.AC7', bytes(range(256)) * 40)\n"
        "    z.writestr(zipfile.ZipInfo('1.AC7'), b'kept as it is', compress_type=zipfile.ZIP_STORED)\n");
    QByteArray output;
    QCOMPARE(run(QStringLiteral("python3"), {QStringLiteral("-c"), script, path}, &output), 0);

    PackageFile package;
    QVERIFY2(package.open(path), qPrintable(package.errorString()));
    // The element's name comes from the index's name field, not from the entry name 0.AC7.
    QCOMPARE(package.element(QStringLiteral("RHYTHM"), 0)->name, QStringLiteral("Gig.AC7"));
    QByteArray expected;
    // Rebuilds the 10240 bytes Python wrote: the values 0 to 255, repeated 40 times.
    for (int i = 0; i < 40; ++i)
        for (int b = 0; b < 256; ++b)
            expected += char(b);
    QByteArray bytes;
    QVERIFY(package.elementData(QStringLiteral("RHYTHM"), 0, bytes));
    QCOMPARE(bytes, expected);
    // Area 1's two fields are empty, so it has no element.
    QVERIFY(!package.element(QStringLiteral("RHYTHM"), 1));
    // The third area names an entry Python stored without compression.
    QCOMPARE(package.element(QStringLiteral("RHYTHM"), 2)->name, QStringLiteral("Stored.AC7"));
    QVERIFY(package.elementData(QStringLiteral("RHYTHM"), 2, bytes));
    QCOMPARE(bytes, QByteArray("kept as it is"));
}

QTEST_GUILESS_MAIN(PackageArchives)
#include "tst_packagearchives.moc"
