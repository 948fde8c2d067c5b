// vaultkeeper-cli backup and restore against simulated keyboards kept in folders: a keyboard's data
// comes back whole on a fresh keyboard, and a failure leaves no file and says what happened.
#include "Memory.h"
#include "Model.h"

#include "common/CliRun.h"
#include "common/TmpfsMount.h"

#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

using namespace qel::vkpr;

using Run = testsupport::CliRun;

namespace {

// Bytes after the header in every backup of a Ferro-B1; 3723040 + 24 = 3723064, the "bytes" the
// JSON backup reports, and restoreChecksTheBackupFirst damages only bytes from here on.
const qint64 PayloadSize = 3723040;
// Length of the backup header; payload comparisons skip this many bytes, so the header of two
// backups of equal memory need not match.
const int HeaderSize = 24;

// Deterministic filler: a seed always yields the same bytes, so filledMemory() can be rebuilt
// later and compared byte for byte with a restored copy; size 0 gives an empty array.
QByteArray bytesOf(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    // The seed is offset by one, so seed 0 does not start the generator from a zero state.
    quint32 x = 2654435761u * quint32(seed + 1);
    for (int i = 0; i < size; ++i) {
        // Each step advances a 32-bit state that wraps on overflow, and bits 16 to 23 of the new
        // state become the byte.
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 16);
    }
    return b;
}

// A Ferro-B1 holding data in each of its categories and a changed setting.
sim::Memory filledMemory()
{
    sim::Memory m(*sim::Model::byName(QStringLiteral("Ferro-B1")));
    // Category and zero-based area pairs; nine areas in all, so seeds run 0 to 8.
    const QList<QPair<int, QList<int>>> filled{{3, {0, 99}}, {30, {0, 7, 49}}, {35, {3}}, {37, {1}}, {45, {0, 127}}};
    // The comma expression in the inner loop increments seed once per stored area: category 3 gets
    // seeds 0 and 1, category 30 areas 0, 7 and 49 get seeds 2, 3 and 4; area (30, 0) holds 300 +
    // 97 * 2 = 494 bytes named "DATA 2".
    int seed = 0;
    for (const auto &[category, areas] : filled)
        for (int area : areas)
            m.store(category, area, bytesOf(300 + 97 * seed, seed), QStringLiteral("DATA %1").arg(seed)), ++seed;
    // A changed setting proves a backup carries settings as well as areas; the tests expect
    // setting(2, 4) to read 9 afterwards.
    m.setSetting(2, 4, 9);
    return m;
}

// An unreadable file gives an empty array, so a missing backup fails the size and byte
// comparisons.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

class BackupCliTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTripIntoAFreshKeyboard();
    void restoreNeedsYes();
    void backupNeverOverwrites();
    void failures_data();
    void failures();
    void restoreChecksTheBackupFirst_data();
    void restoreChecksTheBackupFirst();
    void restoreIsReadBack_data();
    void restoreIsReadBack();
    void unsavableKeyboardMemoryFailsTheRestore();

private:
    Run cli(const QString &simDir, const QStringList &args);
    sim::Memory memoryIn(const QString &simDir);
    QStringList backupFiles() const;

    // Recreated by init() before each test function, so every test starts with a new folder
    // holding only kb1.
    std::unique_ptr<QTemporaryDir> dir;
};

void BackupCliTest::init()
{
    // Replacing the previous QTemporaryDir deletes the previous test's keyboards, backups and
    // checksum files.
    dir = std::make_unique<QTemporaryDir>();
    QString error;
    // Only kb1 is written; any other keyboard folder, kb2 included, does not exist until the CLI
    // or a test creates it.
    QVERIFY2(filledMemory().saveTo(dir->filePath(QStringLiteral("kb1")), &error), qPrintable(error));
}

Run BackupCliTest::cli(const QString &simDir, const QStringList &args)
{
    // Every run uses the temporary folder as its working directory, so relative names such as
    // "a.AL7" and dated backup names land where backupFiles() looks.
    return testsupport::runCli(QStringList{QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"),
                                           dir->filePath(simDir)}
                                   + args,
                               dir->path());
}

sim::Memory BackupCliTest::memoryIn(const QString &simDir)
{
    sim::Memory m(*sim::Model::byName(QStringLiteral("Ferro-B1")));
    // A load failure is only logged; the returned memory is then compared as it stands, and the
    // comparisons fail.
    QString error;
    // A keyboard never used has no folder yet: its memory is empty.
    if (QFileInfo::exists(dir->filePath(simDir + QStringLiteral("/memory.json"))) && !m.loadFrom(dir->filePath(simDir), &error))
        qWarning("%s", qPrintable(error));
    return m;
}

QStringList BackupCliTest::backupFiles() const
{
    // Only *.AL7 files, sorted by name; the ".sha256" files beside them are not counted.
    return QDir(dir->path()).entryList({QStringLiteral("*.AL7")}, QDir::Files, QDir::Name);
}

void BackupCliTest::roundTripIntoAFreshKeyboard()
{
    // No file name is given, so the backup gets a dated name; --json makes the byte count appear
    // in stdout.
    const Run first = cli(QStringLiteral("kb1"), {QStringLiteral("--json"), QStringLiteral("backup")});
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QCOMPARE(backupFiles().size(), 1);
    const QString dated = backupFiles().first();
    // The name is the model, six digits, an underscore and four digits.
    QVERIFY2(QRegularExpression(QStringLiteral("^Ferro-B1_\\d{6}_\\d{4}\\.AL7$")).match(dated).hasMatch(), qPrintable(dated));
    QVERIFY(first.out.contains(QStringLiteral("\"bytes\":3723064")));
    const QByteArray saved = fileBytes(dir->filePath(dated));
    QCOMPARE(saved.size(), PayloadSize + HeaderSize);
    // Its checksum file is one that sha256sum itself checks.
    QProcess sha256sum;
    sha256sum.setWorkingDirectory(dir->path());
    // Run in the backup's folder so the name inside the checksum file resolves; a wrong checksum
    // or unreadable file gives a non-zero exit.
    sha256sum.start(QStringLiteral("sha256sum"), {QStringLiteral("-c"), dated + QStringLiteral(".sha256")});
    QVERIFY(sha256sum.waitForFinished(30000));
    QVERIFY2(sha256sum.exitCode() == 0, sha256sum.readAllStandardError().constData());
    QVERIFY(sha256sum.readAllStandardOutput().contains(": OK"));

    // kb2 has no folder yet, so this restores into an empty keyboard.
    const Run restored = cli(QStringLiteral("kb2"), {QStringLiteral("restore"), QStringLiteral("--yes"), dated});
    QVERIFY2(restored.exitCode == 0, qPrintable(restored.err));
    // Backing up the restored keyboard again shows the restore wrote everything the first backup
    // carried.
    const Run second = cli(QStringLiteral("kb2"), {QStringLiteral("backup"), QStringLiteral("again.AL7")});
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    // Only the payload after the header must match; the header bytes are left out of the
    // comparison.
    QCOMPARE(fileBytes(dir->filePath(QStringLiteral("again.AL7"))).mid(HeaderSize), saved.mid(HeaderSize));

    // The fresh keyboard lists the same data in every category, and holds the same bytes.
    for (const char *category : {"TONE", "RHYTHM", "PHRASE", "MULTITRACKRECSONG", "PHRASESET"}) {
        const Run a = cli(QStringLiteral("kb1"), {QStringLiteral("list"), category});
        const Run b = cli(QStringLiteral("kb2"), {QStringLiteral("list"), category});
        QVERIFY2(a.exitCode == 0 && b.exitCode == 0, qPrintable(a.err + b.err));
        // Listings come from two keyboards, so equal output means the same names and occupancy in
        // each category.
        QCOMPARE(b.out, a.out);
        QVERIFY(a.out.contains(QStringLiteral("DATA")));
    }
    const sim::Memory original = filledMemory(), copy = memoryIn(QStringLiteral("kb2"));
    // Walks every area of every category of the model until hasArea() is false, so empty areas
    // must stay empty too.
    for (int category : sim::Model::byName(QStringLiteral("Ferro-B1"))->categories.keys())
        for (int area = 0; original.hasArea(category, area); ++area) {
            QCOMPARE(copy.area(category, area).occupied, original.area(category, area).occupied);
            QCOMPARE(copy.area(category, area).name, original.area(category, area).name);
            QCOMPARE(copy.area(category, area).data, original.area(category, area).data);
        }
    QCOMPARE(copy.setting(2, 4), 9);
}

void BackupCliTest::restoreNeedsYes()
{
    QVERIFY(cli(QStringLiteral("kb1"), {QStringLiteral("backup"), QStringLiteral("a.AL7")}).exitCode == 0);
    // Without --yes the CLI does not restore.
    const Run refused = cli(QStringLiteral("kb2"), {QStringLiteral("restore"), QStringLiteral("a.AL7")});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.err.contains(QStringLiteral("--yes")));
    // Area (30, 0) holds "DATA 2" in kb1; kb2 staying empty shows nothing was written.
    QVERIFY(!memoryIn(QStringLiteral("kb2")).area(30, 0).occupied);
}

void BackupCliTest::backupNeverOverwrites()
{
    QFile existing(dir->filePath(QStringLiteral("mine.AL7")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // The target already exists, so the run must fail with exit code 1 and leave the file's seven
    // bytes as they were.
    const Run r = cli(QStringLiteral("kb1"), {QStringLiteral("backup"), QStringLiteral("mine.AL7")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(fileBytes(existing.fileName()), QByteArray("keep me"));
}

void BackupCliTest::failures_data()
{
    QTest::addColumn<QStringList>("args");        // after the restore's file has been made from kb1
    QTest::addColumn<QString>("message");         // a part of stderr
    QTest::addColumn<int>("backupFilesAfter");    // *.AL7 files, the restore's own included
    QTest::addColumn<bool>("kb2Changed");

    // The --sim-fault specs act on kb2's run only; a.AL7 made beforehand is the one backup file,
    // so a count of 1 means the failing run added none, dated name included.
    QTest::newRow("backup, the keyboard refuses an area") << QStringList{"--sim-fault", "rjc:HBR:3", "backup"}
                                                << "no file written" << 1 << false;
    QTest::newRow("backup, the keyboard refuses an image")
        << QStringList{"--sim-fault", "rjc:HBS:40", "backup", "b.AL7"} << "no file written" << 1 << false;
    QTest::newRow("restore, refused part-way")
        << QStringList{"--sim-fault", "rjc:HBS:9000", "restore", "--yes", "a.AL7"}
        << "keyboard now holds a partly restored memory" << 1 << false;
    QTest::newRow("restore after a failed backup-first")
        << QStringList{"--sim-fault", "rjc:HBR:2", "restore", "--yes", "--backup-first", "a.AL7"}
        << "no file written" << 1 << false;
    // The one succeeding row: an empty message expects exit code 0, and the backup taken first is
    // the second *.AL7 file.
    QTest::newRow("restore with a backup-first") << QStringList{"restore", "--yes", "--backup-first", "a.AL7"} << ""
                                                 << 2 << true;
}

void BackupCliTest::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(int, backupFilesAfter);
    QFETCH(bool, kb2Changed);
    // Every row starts from a good backup of kb1, which restore rows send to kb2.
    QVERIFY(cli(QStringLiteral("kb1"), {QStringLiteral("backup"), QStringLiteral("a.AL7")}).exitCode == 0);
    const Run r = cli(QStringLiteral("kb2"), args);
    // An empty message means success; QString::contains of an empty string is true, so the stderr
    // check passes for any text.
    QCOMPARE(r.exitCode, message.isEmpty() ? 0 : 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A part-way failure must also say how far it got, as "area N of 56".
    if (message.contains(QLatin1String("partly")))
        QVERIFY2(r.err.contains(QRegularExpression(QStringLiteral("area \\d+ of 56"))), qPrintable(r.err));
    QCOMPARE(backupFiles().size(), backupFilesAfter);
    // Area (30, 0) is filled in the backup, so it is occupied afterwards only when the restore
    // completed.
    QCOMPARE(memoryIn(QStringLiteral("kb2")).area(30, 0).occupied, kb2Changed);
}

void BackupCliTest::restoreChecksTheBackupFirst_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");  // empty: restored
    // The checksum file stays as written by the backup; only the backup's bytes change.
    QTest::newRow("one bit flipped") << "flip" << QStringList() << "does not match its checksum file";
    QTest::newRow("content zeroed") << "zero" << QStringList() << "does not match its checksum file";
    QTest::newRow("checksum file garbage") << "garbage" << QStringList() << "cannot be read";
    QTest::newRow("no checksum file") << "remove" << QStringList() << "cannot be checked";
    // Without a checksum file, --unverified lets the restore go ahead and it succeeds.
    QTest::newRow("no checksum file, --unverified") << "remove" << QStringList{"--unverified"} << "";
    // --unverified accepts a missing checksum file but not one that disagrees with the backup.
    QTest::newRow("a flipped bit stays refused with --unverified") << "flip" << QStringList{"--unverified"}
                                                                  << "does not match its checksum file";
}

// A damaged backup restored into the keyboard it came from would empty it: nothing goes out.
void BackupCliTest::restoreChecksTheBackupFirst()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QVERIFY(cli(QStringLiteral("kb1"), {QStringLiteral("backup"), QStringLiteral("a.AL7")}).exitCode == 0);
    const QString backup = dir->filePath(QStringLiteral("a.AL7"));
    QByteArray bytes = fileBytes(backup);
    // Flips the lowest bit of payload byte 20, at file offset 24 + 20 = 44.
    if (damage == "flip")
        bytes[HeaderSize + 20] = char(bytes[HeaderSize + 20] ^ 0x01);
    // Zeroes all 3723040 payload bytes and keeps the header, so the file keeps its size.
    if (damage == "zero")
        bytes.replace(HeaderSize, int(PayloadSize), QByteArray(int(PayloadSize), '\0'));
    if (damage == "remove")
        QVERIFY(QFile::remove(backup + QStringLiteral(".sha256")));
    // The checksum file is truncated and replaced by text that is not a checksum line.
    if (damage == "garbage") {
        QFile sidecar(backup + QStringLiteral(".sha256"));
        QVERIFY(sidecar.open(QIODevice::WriteOnly | QIODevice::Truncate));
        sidecar.write("not a checksum\n");
    }
    // The backup is rewritten in every case; for "remove" and "garbage" the bytes are the ones
    // read, unchanged.
    QFile file(backup);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    // Restores into kb1, the keyboard the backup came from, so a damaged restore would change its
    // data.
    const Run r = cli(QStringLiteral("kb1"), QStringList{QStringLiteral("restore"), QStringLiteral("--yes")} + options
                                                 + QStringList{QStringLiteral("a.AL7")});
    QCOMPARE(r.exitCode, message.isEmpty() ? 0 : 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A refusal for a missing checksum file must also name --unverified.
    if (damage == "remove" && !message.isEmpty())
        QVERIFY2(r.err.contains(QStringLiteral("--unverified")), qPrintable(r.err));
    // The keyboard still holds its data.
    const sim::Memory original = filledMemory(), now = memoryIn(QStringLiteral("kb1"));
    // In the one succeeding case the undamaged backup of kb1 is restored into kb1, so these values
    // hold there too.
    QCOMPARE(now.area(30, 7).data, original.area(30, 7).data);
    QCOMPARE(now.setting(2, 4), 9);
}

void BackupCliTest::restoreIsReadBack_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    // --backup-first makes the CLI take a safety backup whose name the failure message must give.
    QTest::newRow("verified") << QStringList{"--backup-first"} << 1;
    // With --no-verify the altered area is not read back, so the restore reports success.
    QTest::newRow("--no-verify") << QStringList{"--no-verify"} << 0;
}

// A keyboard that stores one area differently from what it was sent fails the restore, and the
// message names the area and the backup taken before.
void BackupCliTest::restoreIsReadBack()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QVERIFY(cli(QStringLiteral("kb1"), {QStringLiteral("backup"), QStringLiteral("a.AL7")}).exitCode == 0);
    // The --sim-fault spec makes kb2 store one area differently from what it is sent.
    const Run r = cli(QStringLiteral("kb2"), QStringList{QStringLiteral("--sim-fault"), QStringLiteral("alter:31:5@100"),
                                                         QStringLiteral("restore"), QStringLiteral("--yes")}
                                                 + options + QStringList{QStringLiteral("a.AL7")});
    QCOMPARE(r.exitCode, exitCode);
    if (exitCode == 0)
        return;
    // The message counts areas out of 56 and names the one that differs.
    QVERIFY2(r.err.contains(QStringLiteral("memory area(s) 6 of 56")), qPrintable(r.err));
    // The safety backup's name has the dated form plus " before restore"; the capture is then
    // looked for on disk.
    const QRegularExpressionMatch named =
        QRegularExpression(QStringLiteral("(Ferro-B1_\\d{6}_\\d{4} before restore\\.AL7)")).match(r.err);
    QVERIFY2(named.hasMatch(), qPrintable(r.err));
    const QString safety = named.captured(1);
    QVERIFY(QFile::exists(dir->filePath(safety)));
}

// The simulated keyboard's memory folder is its memory: when it cannot be written the restore fails,
// instead of "restored" with nothing kept.
void BackupCliTest::unsavableKeyboardMemoryFailsTheRestore()
{
    QVERIFY(cli(QStringLiteral("kb1"), {QStringLiteral("backup"), QStringLiteral("a.AL7")}).exitCode == 0);
    const QString kb2 = dir->filePath(QStringLiteral("kb2"));
    // The folder must exist before the tmpfs is mounted on it.
    QVERIFY(QDir().mkpath(kb2));
    testsupport::TmpfsMount mount(kb2, QStringLiteral("16m"));
    // Mounting needs privileges; where it fails the test is skipped, not failed.
    if (!mount.isMounted())
        QSKIP("cannot mount a tmpfs here");
    QString error;
    sim::Memory empty(*sim::Model::byName(QStringLiteral("Ferro-B1")));
    // An empty memory is saved first so memoryIn() can load kb2 later, and only then is the mount
    // made read-only.
    QVERIFY2(empty.saveTo(kb2, &error), qPrintable(error));
    QVERIFY(mount.makeReadOnly());

    const Run r = cli(QStringLiteral("kb2"), {QStringLiteral("restore"), QStringLiteral("--yes"), QStringLiteral("a.AL7")});
    QCOMPARE(r.exitCode, 1);
    // Stderr must say the restore failed, and stdout must not report it restored.
    QVERIFY2(r.err.contains(QStringLiteral("restoring")) && r.err.contains(QStringLiteral("failed")), qPrintable(r.err));
    QVERIFY(!r.out.contains(QStringLiteral("restored")));
    // The keyboard's saved memory is still the empty one written before the mount became
    // read-only.
    QVERIFY(!memoryIn(QStringLiteral("kb2")).area(30, 0).occupied);
}

QTEST_GUILESS_MAIN(BackupCliTest)
#include "tst_backupcli.moc"
