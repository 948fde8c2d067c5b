// Packages from the command line: made from files, listed, sent to a simulated keyboard kept in a
// folder between runs, and every area received back equal to its source file.
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/AbstractFile.h"
#include "file/PackageFile.h"
#include "file/SampleDataFiles.h"

#include "common/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;

using Run = testsupport::CliRun;

// Slots run in declaration order against one temporary folder and one simulated keyboard made in
// initTestCase(), so keyboard state carries from one test to the next; each test checks rhythm
// areas of its own (3, 10 and 11, 30 and 61, 20 and 21) so earlier sends do not change later
// results.
class PackageCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createListSendReceive();
    void refusals_data();
    void refusals();
    void damagedPackageSendsNothing_data();
    void damagedPackageSendsNothing();
    void skippedEntriesAreNamed_data();
    void skippedEntriesAreNamed();
    void failureNamesWhatWasSent();

private:
    // Input is fed to the CLI's stdin, which answers package-send's question; the working
    // directory is the shared temporary folder, so relative names in refusals resolve there.
    Run cli(const QStringList &args, const QByteArray &input = QByteArray());
    QByteArray payloadOf(const data::DataCategory *category, const QString &path);
    bool rhythmOccupied(int number);
    QString twoRhythms(const QString &name, int firstNumber);

    // Created once for the whole class, unlike a per-test folder.
    QTemporaryDir dir;
    // The simulated keyboard's folder; every run of cli() uses it, so what one run sends the next
    // run sees.
    QString simDir;
    QString rhythm;
    QString bank;
    QString song;
};

Run PackageCliTest::cli(const QStringList &args, const QByteArray &input)
{
    return testsupport::runCli(
        QStringList{QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"), simDir} + args,
        dir.path(), input);
}

QByteArray PackageCliTest::payloadOf(const data::DataCategory *category, const QString &path)
{
    // Loads the file through its category's own type and returns only its data, so a received copy
    // and its source compare by payload; a failed load gives an empty array.
    auto file = category->createFile();
    return file && file->load(path) == 0 ? file->data : QByteArray();
}

bool PackageCliTest::rhythmOccupied(int number)
{
    // The JSON list is an array with one object per area, first area first.
    const Run listed = cli({QStringLiteral("--json"), QStringLiteral("list"), QStringLiteral("RHYTHM")});
    // Numbers are 1-based, hence number - 1; past the end of the array QJsonArray::at gives an
    // undefined value, which reads as not occupied.
    return QJsonDocument::fromJson(listed.out.toUtf8()).array().at(number - 1).toObject().value(QStringLiteral("occupied")).toBool();
}

// A package of the rhythm file and a copy named "second.AC7" for two neighbouring areas.
QString PackageCliTest::twoRhythms(const QString &name, int firstNumber)
{
    const QString second = dir.filePath(QStringLiteral("second.AC7"));
    // QFile::copy does not overwrite, so the previous copy is removed first.
    QFile::remove(second);
    QFile::copy(rhythm, second);
    const QString package = dir.filePath(name);
    // package-create refuses an existing output, so any earlier package of this name is removed.
    QFile::remove(package);
    // Areas are 1-based on the command line, while the archive names each entry by its zero-based
    // index: firstNumber 10 puts rhythm at area 10 as "9.AC7" and second.AC7 at area 11 as
    // "10.AC7".
    const Run made = cli({QStringLiteral("package-create"), package, QStringLiteral("--model"), QStringLiteral("Ferro-B1"),
                          QStringLiteral("RHYTHM:%1=").arg(firstNumber) + rhythm,
                          QStringLiteral("RHYTHM:%1=").arg(firstNumber + 1) + second});
    // An empty string tells the caller the package could not be made.
    return made.exitCode == 0 ? package : QString();
}

namespace {

// Changes what both headers of a ZIP archive say about `entry`: the field at `localOffset` of its
// local header and at `centralOffset` of its central directory header.
bool patchEntry(QByteArray &zip, const QByteArray &entry, int localOffset, int centralOffset, const QByteArray &value)
{
    int patched = 0;
    // ZIP local file headers start with "PK\x03\x04" and hold the file name from byte 30; central
    // directory headers start with "PK\x01\x02" and hold it from byte 46.
    for (const auto &[magic, nameAt, fieldAt] : {std::make_tuple(QByteArray("PK\x03\x04"), 30, localOffset),
                                                 std::make_tuple(QByteArray("PK\x01\x02"), 46, centralOffset)}) {
        // Scans each occurrence of the signature until one's name begins with `entry`; only that
        // first match is patched.
        for (int at = zip.indexOf(magic); at >= 0; at = zip.indexOf(magic, at + 1)) {
            if (zip.mid(at + nameAt, entry.size()) == entry) {
                // Replaces value.size() bytes in place, so the archive keeps its length and every
                // other offset stays valid.
                zip.replace(at + fieldAt, value.size(), value);
                ++patched;
                break;
            }
        }
    }
    // True only when both headers of the entry were found and changed.
    return patched == 2;
}

}

void PackageCliTest::damagedPackageSendsNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("why");
    // Offsets 14 and 16 are the CRC-32 fields of the local and central headers.
    QTest::newRow("bad CRC") << "crc" << "entry \"10.AC7\" is damaged";
    // Offsets 22 and 24 are the uncompressed-size fields; they are set to 10, little-endian, so
    // the entry inflates to more than it declares.
    QTest::newRow("inflates past its size") << "size" << "larger";
    // Offsets 30 and 46 are the name in each header; "99.AC7" has the same six bytes as "10.AC7",
    // so the expected entry no longer exists.
    QTest::newRow("entry missing") << "missing" << "missing";
}

// Neither the damaged entry nor the good one beside it goes out, and the message names the entry.
void PackageCliTest::damagedPackageSendsNothing()
{
    QFETCH(QString, damage);
    QFETCH(QString, why);
    // Areas 10 and 11; the damaged entry is second.AC7's, at area 11.
    const QString package = twoRhythms(QStringLiteral("damaged.PK7"), 10);
    QVERIFY(!package.isEmpty());
    QFile file(package);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray zip = file.readAll();
    file.close();
    // The second file lies in the archive under its area index, "10.AC7".
    if (damage == "crc")
        QVERIFY(patchEntry(zip, "10.AC7", 14, 16, QByteArray::fromHex("01020304")));
    else if (damage == "size")
        QVERIFY(patchEntry(zip, "10.AC7", 22, 24, QByteArray::fromHex("0a000000")));
    else
        QVERIFY(patchEntry(zip, "10.AC7", 30, 46, "99.AC7"));
    // The patched archive replaces the package on disk.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(zip);
    file.close();

    const Run r = cli({QStringLiteral("package-send"), QStringLiteral("--yes"), package});
    QCOMPARE(r.exitCode, 1);
    // The message must name the source file of the damaged entry, not only its archive name.
    QVERIFY2(r.err.contains(QStringLiteral("damaged")) && r.err.contains(QStringLiteral("second.AC7: "))
                 && r.err.contains(why, Qt::CaseInsensitive),
             qPrintable(r.err));
    // Area 10's entry is intact, yet it is not sent either: the whole package is checked before
    // anything goes out.
    QVERIFY(!rhythmOccupied(10));
    QVERIFY(!rhythmOccupied(11));
}

void PackageCliTest::skippedEntriesAreNamed_data()
{
    QTest::addColumn<bool>("withSendable");
    QTest::newRow("some sent") << true;
    QTest::newRow("none sent") << false;
}

void PackageCliTest::skippedEntriesAreNamed()
{
    QFETCH(bool, withSendable);
    const QString far = dir.filePath(QStringLiteral("far.AC7"));
    QFile::remove(far);
    QVERIFY(QFile::copy(rhythm, far));
    // Built directly rather than through package-create, which would refuse an area past the end
    // or a category missing from the model.
    file::PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    // Index 29 is area 30, which the Ferro-B1 has.
    if (withSendable)
        package.setElement(QStringLiteral("RHYTHM"), 29, rhythm);
    package.setElement(QStringLiteral("RHYTHM"), 60, far);
    package.setElement(QStringLiteral("SONG"), 0, song);
    // Two file names, so the second row does not meet the first row's package.
    const QString path = dir.filePath(withSendable ? QStringLiteral("skips.PK7") : QStringLiteral("allskipped.PK7"));
    QVERIFY(package.save(path));

    const Run r = cli({QStringLiteral("package-send"), QStringLiteral("--yes"), path});
    // With one sendable entry the send succeeds and the skip notes go to stdout; with none it
    // fails and they go to stderr.
    QCOMPARE(r.exitCode, withSendable ? 0 : 1);
    const QString said = withSendable ? r.out : r.err;
    // Index 60 is area 61, past the model's 50 rhythm areas.
    QVERIFY2(said.contains(QStringLiteral("far.AC7: RHYTHM area 61 is beyond the Ferro-B1's 50 areas")), qPrintable(said));
    QVERIFY2(said.contains(QFileInfo(song).fileName() + QStringLiteral(": the Ferro-B1 has no SONG areas")), qPrintable(said));
    if (withSendable) {
        QVERIFY2(r.out.contains(QStringLiteral("sent ") + QFileInfo(rhythm).fileName()), qPrintable(r.out));
        QVERIFY(rhythmOccupied(30));
    } else {
        QVERIFY2(r.err.contains(QStringLiteral("nothing sent")), qPrintable(r.err));
    }
}

// A package stopped part-way says which of its files the keyboard took.
void PackageCliTest::failureNamesWhatWasSent()
{
    // Areas 20 and 21, with rhythm first and second.AC7 second.
    const QString package = twoRhythms(QStringLiteral("halfway.PK7"), 20);
    QVERIFY(!package.isEmpty());
    // The --sim-fault spec makes the keyboard refuse part-way through the package.
    const Run r = cli({QStringLiteral("--sim-fault"), QStringLiteral("rjc:SBS:2"), QStringLiteral("package-send"),
                       QStringLiteral("--yes"), package});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("sent before it: ") + QFileInfo(rhythm).fileName()), qPrintable(r.err));
    // Area 20 holds the first file and area 21 stays empty, matching what stderr lists as sent.
    QVERIFY(rhythmOccupied(20));
    QVERIFY(!rhythmOccupied(21));
}

void PackageCliTest::initTestCase()
{
    QVERIFY(dir.isValid());
    simDir = dir.filePath(QStringLiteral("keyboard"));
    // Identifies the keyboard before the sample files are written.
    QVERIFY(data::KeyboardInfo::selectIdentifiedKeyboard(QStringLiteral("VK7-2-1"), QStringLiteral("Ferro-B1")));
    const QDir here(dir.path());
    // Sample files are written into the shared folder; an empty path means writing failed.
    rhythm = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 4, here);
    bank = file::SampleDataFiles::write(data::RegistrationBankDataCategory::instance(), 1, here);
    song = file::SampleDataFiles::write(data::UserRecSongDataCategory::instance(), 2, here);
    QVERIFY(!rhythm.isEmpty() && !bank.isEmpty() && !song.isEmpty());
}

void PackageCliTest::createListSendReceive()
{
    const QString package = dir.filePath(QStringLiteral("gig.PK7"));
    // The category part takes a name with a space and in lower case; it is listed as "REGISTRATION
    // BANK".
    const Run made = cli({QStringLiteral("package-create"), package, QStringLiteral("--model"), QStringLiteral("Ferro-B1"),
                          QStringLiteral("RHYTHM:3=") + rhythm, QStringLiteral("registration bank:2=") + bank,
                          QStringLiteral("MULTITRACKRECSONG:1=") + song});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));

    const Run listed = cli({QStringLiteral("--json"), QStringLiteral("package-list"), package});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
    const QJsonObject json = QJsonDocument::fromJson(listed.out.toUtf8()).object();
    QCOMPARE(json.value(QStringLiteral("model")).toString(), QStringLiteral("Ferro-B1"));
    QStringList rows;
    for (const QJsonValue &entry : json.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject e = entry.toObject();
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(e.value(QStringLiteral("category")).toString())
                    .arg(e.value(QStringLiteral("area")).toInt())
                    .arg(e.value(QStringLiteral("entry")).toString(), e.value(QStringLiteral("name")).toString());
    }
    // Each row is category, 1-based area, zero-based archive entry name and source file name: area
    // 1 is "0.MRF", 2 is "1.RBK", 3 is "2.AC7".
    QCOMPARE(rows, (QStringList{QStringLiteral("MULTITRACKRECSONG 1 0.MRF ") + QFileInfo(song).fileName(),
                                QStringLiteral("REGISTRATION BANK 2 1.RBK ") + QFileInfo(bank).fileName(),
                                QStringLiteral("RHYTHM 3 2.AC7 ") + QFileInfo(rhythm).fileName()}));

    // Asked, and answered no: nothing goes out.
    const Run declined = cli({QStringLiteral("package-send"), package}, "n\n");
    // Answering "n" sends nothing and exits with 1.
    QCOMPARE(declined.exitCode, 1);
    QVERIFY2(declined.err.contains(QLatin1String("nothing sent")), qPrintable(declined.err));

    const Run sent = cli({QStringLiteral("package-send"), package}, "y\n");
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    QCOMPARE(sent.out.count(QLatin1String("sent ")), 3);
    // On this test's first send the three areas are empty, so the question counts 0 to replace.
    QVERIFY2(sent.err.contains(QLatin1String("replacing 0 areas")), qPrintable(sent.err));

    const struct
    {
        const data::DataCategory *category;
        QString area;
        QString source;
    } areas[] = {{data::RhythmDataCategory::instance(), QStringLiteral("3"), rhythm},
                 {data::RegistrationBankDataCategory::instance(), QStringLiteral("2"), bank},
                 {data::UserRecSongDataCategory::instance(), QStringLiteral("1"), song}};
    for (const auto &area : areas) {
        // Each received copy gets its own name from area and extension, so no receive meets an
        // existing file.
        const QString copy = dir.filePath(QStringLiteral("back-") + area.area + area.category->fileExtension());
        const Run got = cli({QStringLiteral("receive"), area.category->upperName(), area.area, copy});
        QVERIFY2(got.exitCode == 0, qPrintable(got.err));
        // Guards against a pass where both loads failed and two empty arrays compare equal.
        QVERIFY(!payloadOf(area.category, area.source).isEmpty());
        QCOMPARE(payloadOf(area.category, copy), payloadOf(area.category, area.source));
    }

    // Now the areas hold data: the question says so; --yes sends without asking.
    const Run again = cli({QStringLiteral("package-send"), QStringLiteral("--yes"), package});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    // No answer is given on stdin; only the question's text is checked, not the exit code.
    const Run asked = cli({QStringLiteral("package-send"), package});
    // The earlier sends filled all three areas, so the question now counts 3.
    QVERIFY2(asked.err.contains(QLatin1String("replacing 3 areas")), qPrintable(asked.err));
}

void PackageCliTest::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Command-line mistakes exit with 2; a missing file, an existing output, a non-package or a
    // package for another model exit with 1.
    QTest::newRow("no model") << QStringList{"package-create", "x.PK7", "RHYTHM:1=F"} << 2 << "--model";
    QTest::newRow("unknown model") << QStringList{"package-create", "x.PK7", "--model", "Other", "RHYTHM:1=F"} << 2 << "--model";
    QTest::newRow("area past the end") << QStringList{"package-create", "x.PK7", "--model", "Ferro-B1", "RHYTHM:51=F"} << 2 << "areas 1 to 50";
    QTest::newRow("category not on model") << QStringList{"package-create", "x.PK7", "--model", "Ferro-B1", "SONG:1=F"} << 2 << "no SONG";
    QTest::newRow("not an item") << QStringList{"package-create", "x.PK7", "--model", "Ferro-B1", "RHYTHM"} << 2 << "CATEGORY:AREA=FILE";
    QTest::newRow("missing file") << QStringList{"package-create", "x.PK7", "--model", "Ferro-B1", "RHYTHM:1=/nonexistent"} << 1 << "cannot be read";
    // RHYTHMFILE is replaced by the real rhythm path, so only the existing output can cause the
    // refusal.
    QTest::newRow("existing output") << QStringList{"package-create", "keep.PK7", "--model", "Ferro-B1", "RHYTHM:1=RHYTHMFILE"} << 1 << "exists";
    QTest::newRow("list not a package") << QStringList{"package-list", "keep.PK7"} << 1 << "not a package";
    QTest::newRow("other model") << QStringList{"package-send", "--yes", "a1.PK7"} << 1 << "made for the Ferro-A1";
}

void PackageCliTest::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // keep.PK7 is rewritten with the same seven bytes for each row, so a row that touched it is
    // caught.
    const QString keep = dir.filePath(QStringLiteral("keep.PK7"));
    QFile f(keep);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    // A package for a keyboard of the other platform.
    const QString a1 = dir.filePath(QStringLiteral("a1.PK7"));
    // Made on the first row and reused by the rows after it.
    if (!QFileInfo::exists(a1))
        QCOMPARE(cli({QStringLiteral("package-create"), a1, QStringLiteral("--model"), QStringLiteral("Ferro-A1"),
                      QStringLiteral("RHYTHM:1=") + rhythm}).exitCode, 0);
    args.replaceInStrings(QStringLiteral("RHYTHMFILE"), rhythm);
    const Run r = cli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Whatever the row, keep.PK7 keeps its bytes and x.PK7 is never created, so a refused command
    // writes nothing.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.PK7"))));
}

QTEST_GUILESS_MAIN(PackageCliTest)
#include "tst_packagecli.moc"
