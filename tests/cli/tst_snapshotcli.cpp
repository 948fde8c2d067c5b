// vaultkeeper-cli's Vault against a simulated Ferro-B2 kept in a folder: snapshots, their
// differences, one area sent back, exports, deletes, and damaged or interrupted input.
#include "Memory.h"
#include "Model.h"

#include "common/CliRun.h"
#include "data/CategoryList.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/PhraseDataCategory.h"
#include "data/Profile16Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/SampleDataFiles.h"
#include "file/Vault.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;

using Run = testsupport::CliRun;

namespace {

// The simulated model's name, used both for sim::Model::byName and as the --sim argument, so the
// memory built in init and the memory the CLI reads describe the same keyboard.
const QString Model = QStringLiteral("Ferro-B2");

// Gives a category's number, the key under which sim::Memory::store files an area's payload.
int number(const data::DataCategory *category)
{
    return category->number();
}

// A file that cannot be opened yields an empty array, so a later comparison against it fails
// instead of the test stopping.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Output that does not parse as a JSON object gives an empty object, whose id then reads as an
// empty string and whose counts read as zero.
QJsonObject jsonOf(const Run &r)
{
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

}

// Each test runs vaultkeeper-cli against a fresh temporary folder that holds the simulated
// keyboard memory in "kb" and the Vault under Documents. init rebuilds both, so no test sees
// another test's snapshots, receipts or objects.
class SnapshotCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void changesBetweenSnapshotsAndOneAreaBack();
    void unchangedKeyboardAddsOnlyARecord();
    void exportsAndPackage();
    void deleteRemovesWhatNothingElseHolds();
    void receiveKeepsAReceiptPerArea();
    void sendKeepsAReceiptAsAReceiveWould_data();
    void sendKeepsAReceiptAsAReceiveWould();
    void damagedRecordIsSkipped();
    void failedSnapshotLeavesNothing();
    void interruptedSnapshotLeavesNothing();

private:
    Run cli(const QStringList &args);
    Run snapshot();
    QString vaultPath(const QString &sub = QString()) const;
    QStringList objects() const;
    // A file of `category` sample `index` in the test folder.
    QString sampleFile(const data::DataCategory *category, int index);

    // Replaced in init before every test; QTemporaryDir removes its folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> dir;
};

// Runs once, before any test, so every sample file and payload below is sized for this model.
void SnapshotCliTest::initTestCase()
{
    // Sample payloads follow the current keyboard's limits.
    data::KeyboardInfo::setCurrentProfile(data::Profile16Info::instance());
    data::KeyboardInfo::setCurrentModelName(Model);
}

void SnapshotCliTest::init()
{
    // Assigning a new QTemporaryDir destroys the previous test's directory, and that deletes its
    // folder.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    sim::Memory m(*sim::Model::byName(Model));
    // Stores each listed area, counted from 0, under a name made of the first six letters of the
    // category's upper name and the area. For example, rhythm area 1 becomes "RHYTHM 1".
    const auto fill = [&](const data::DataCategory *category, const QList<int> &areas) {
        for (int area : areas)
            m.store(number(category), area, file::SampleDataFiles::areaPayload(category, area),
                    QStringLiteral("%1 %2").arg(category->upperName().left(6)).arg(area));
    };
    fill(data::ToneDataCategory::instance(), {0, 5});
    fill(data::RhythmDataCategory::instance(), {0, 1});
    fill(data::UserRecSongDataCategory::instance(), {2});
    fill(data::RegistrationDataCategory::instance(), {0, 1, 9});  // banks 1 and 2
    fill(data::PhraseDataCategory::instance(), {0, 1, 2, 3, 8});  // sets 1 and 3
    QString error;
    // Writes the memory into "kb", the folder that --sim-dir hands to every CLI run; a failure
    // reports the error text.
    QVERIFY2(m.saveTo(dir->filePath(QStringLiteral("kb")), &error), qPrintable(error));
}

// The simulator options come before the caller's arguments, so every command talks to the same
// stored memory. Relative names such as now.file and all.PK7 end up in the temporary folder, as
// the later dir->filePath reads show.
Run SnapshotCliTest::cli(const QStringList &args)
{
    return testsupport::runCli(QStringList{QStringLiteral("--sim"), Model, QStringLiteral("--sim-dir"), dir->filePath(QStringLiteral("kb"))}
                                   + args,
                               dir->path());
}

Run SnapshotCliTest::snapshot()
{
    // With --json the command prints one object, from which the tests read id, areas and added.
    return cli({QStringLiteral("--json"), QStringLiteral("snapshot")});
}

// An empty sub gives the Vault folder itself, which file::Vault opens directly. Otherwise sub
// names a part of the Vault, such as "objects", "snapshots/<id>.json", "received" or "sent".
QString SnapshotCliTest::vaultPath(const QString &sub) const
{
    return dir->filePath(QStringLiteral("Documents/ORVEN/TAV/VaultKeeperFERRO/UserData/Vault/") + sub);
}

QStringList SnapshotCliTest::objects() const
{
    QStringList found;
    // Walks subfolders too, because objects sit in folders named by the first two characters of
    // their file name.
    QDirIterator it(vaultPath(QStringLiteral("objects")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QFileInfo(it.next()).fileName();
    // Sorting lets two listings compare equal regardless of traversal order. A missing objects
    // folder yields an empty list, and the failure tests rely on that.
    found.sort();
    return found;
}

QString SnapshotCliTest::sampleFile(const data::DataCategory *category, int index)
{
    // The tests treat an empty returned path as a failed write.
    return file::SampleDataFiles::write(category, index, QDir(dir->path()));
}

void SnapshotCliTest::changesBetweenSnapshotsAndOneAreaBack()
{
    const Run first = snapshot();
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const QString a = jsonOf(first).value(QStringLiteral("id")).toString();
    // Two tones, two rhythms, one song, two banks, two phrase sets.
    QCOMPARE(jsonOf(first).value(QStringLiteral("areas")).toInt(), 9);

    // A rhythm replaced, an empty rhythm area filled, a phrase (of set 1) replaced.
    const QString rhythm = sampleFile(data::RhythmDataCategory::instance(), 7);
    const QString phrase = sampleFile(data::PhraseDataCategory::instance(), 6);
    QVERIFY(!rhythm.isEmpty() && !phrase.isEmpty());
    // Rhythm 2 is occupied, so its send needs --yes. Rhythm 4 is empty, so that send goes through
    // without it. Phrase 3 belongs to set 1, so the diff reports the set rather than the phrase.
    for (const QStringList &send : {QStringList{"send", "--yes", "RHYTHM", "2", rhythm}, QStringList{"send", "RHYTHM", "4", rhythm},
                                    QStringList{"send", "--yes", "PHRASE", "3", phrase}}) {
        const Run r = cli(send);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }
    // The snapshot is listed before it is compared: the second one must be newer by its id.
    QTest::qWait(1100);
    const Run second = snapshot();
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    const QString b = jsonOf(second).value(QStringLiteral("id")).toString();
    QVERIFY(a != b);

    const Run diff = cli({QStringLiteral("--json"), QStringLiteral("snapshot-diff"), a, b});
    QVERIFY2(diff.exitCode == 0, qPrintable(diff.err));
    QStringList changes;
    // Turns each change into text, for example {"change":"added","category":"RHYTHM","area":4}
    // into "added RHYTHM 4". The comparison that follows also fixes the order in which the CLI
    // reports the changes.
    for (const QJsonValue &v : jsonOf(diff).value(QStringLiteral("changes")).toArray()) {
        const QJsonObject o = v.toObject();
        changes << QStringLiteral("%1 %2 %3").arg(o.value("change").toString(), o.value("category").toString()).arg(o.value("area").toInt());
    }
    QCOMPARE(changes, (QStringList{"changed RHYTHM 2", "added RHYTHM 4", "changed PHRASESET 1"}));

    // Listing shows both, newest first.
    const Run list = cli({QStringLiteral("--json"), QStringLiteral("snapshots")});
    // The snapshots command prints an array rather than an object, so jsonOf would not do here.
    const QJsonArray listed = QJsonDocument::fromJson(list.out.toUtf8()).array();
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.at(0).toObject().value("id").toString(), b);

    // Rhythm 2 back from the first snapshot: the keyboard holds again exactly what that snapshot
    // holds, and what it replaced went to History.
    const Run back = cli({QStringLiteral("snapshot-send"), a, QStringLiteral("RHYTHM"), QStringLiteral("2"), QStringLiteral("--yes"),
                          QStringLiteral("--keep")});
    // --keep made the restore keep the rhythm it replaced, and the output confirms that.
    QVERIFY2(back.exitCode == 0, qPrintable(back.err));
    QVERIFY2(back.out.contains(QStringLiteral("kept what it replaced")), qPrintable(back.out));
    // The first snapshot is exported so the keyboard's content can be checked against it. CLI
    // rhythm 2 was stored as area 1 named "RHYTHM 1", so its file ends in "/RHYTHM 1" and the
    // rhythm extension.
    const Run exported = cli({QStringLiteral("--json"), QStringLiteral("snapshot-export"), a, dir->filePath(QStringLiteral("a"))});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QString rhythm2;
    for (const QJsonValue &v : jsonOf(exported).value(QStringLiteral("files")).toArray())
        if (v.toString().endsWith(QStringLiteral("/RHYTHM 1") + data::RhythmDataCategory::instance()->fileExtension()))
            rhythm2 = v.toString();
    QVERIFY2(!rhythm2.isEmpty(), qPrintable(exported.out));
    // Receiving writes the keyboard's current rhythm 2 to now.file. Byte equality with the
    // exported file shows the keyboard holds exactly what the snapshot held.
    const Run received = cli({QStringLiteral("receive"), QStringLiteral("RHYTHM"), QStringLiteral("2"), QStringLiteral("now.file")});
    QVERIFY2(received.exitCode == 0, qPrintable(received.err));
    QCOMPARE(fileBytes(dir->filePath(QStringLiteral("now.file"))), fileBytes(rhythm2));

    // An occupied area is left alone without --yes; a target area and a missing area are checked.
    const Run declined = cli({QStringLiteral("snapshot-send"), a, QStringLiteral("RHYTHM"), QStringLiteral("2")});
    QCOMPARE(declined.exitCode, 1);
    QVERIFY2(declined.err.contains(QStringLiteral("--yes")), qPrintable(declined.err));
    // Tone 6 is stored area 5 from init. The trailing 50 sends it to tone area 50 instead of its
    // own place.
    const Run elsewhere = cli({QStringLiteral("snapshot-send"), a, QStringLiteral("TONE"), QStringLiteral("6"), QStringLiteral("50")});
    QVERIFY2(elsewhere.exitCode == 0, qPrintable(elsewhere.err));
    // Rhythm 4 was empty when snapshot a was taken, so a lacks it even though the keyboard holds
    // it now.
    const Run missing = cli({QStringLiteral("snapshot-send"), a, QStringLiteral("RHYTHM"), QStringLiteral("4")});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(QStringLiteral("holds no RHYTHM area 4")), qPrintable(missing.err));
}

void SnapshotCliTest::unchangedKeyboardAddsOnlyARecord()
{
    // Songs of a realistic size beside the small samples.
    sim::Memory m(*sim::Model::byName(Model));
    QString error;
    QVERIFY2(m.loadFrom(dir->filePath(QStringLiteral("kb")), &error), qPrintable(error));
    // Each song is filled with a single letter, 'd', 'e' and 'f' for areas 3 to 5. The three
    // contents therefore differ and become three separate objects.
    for (int area : {3, 4, 5})
        m.store(number(data::UserRecSongDataCategory::instance()), area, QByteArray(300000, char('a' + area)), QString());
    QVERIFY2(m.saveTo(dir->filePath(QStringLiteral("kb")), &error), qPrintable(error));

    const Run first = snapshot();
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const QStringList before = objects();
    // The JSON number is read as a double and then turned into a byte count.
    const qint64 firstBytes = qint64(jsonOf(first).value(QStringLiteral("added")).toDouble());
    QVERIFY(firstBytes > 0);
    const Run second = snapshot();
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    // Identical content maps to objects already stored, so the second snapshot adds no bytes and
    // the objects folder stays as it was.
    QCOMPARE(jsonOf(second).value(QStringLiteral("added")).toDouble(), 0.0);
    QCOMPARE(objects(), before);
    const QString id = jsonOf(second).value(QStringLiteral("id")).toString();
    const qint64 record = QFileInfo(vaultPath(QStringLiteral("snapshots/%1.json").arg(id))).size();
    // The record is the second snapshot's own file. It must be under one hundredth of the first
    // snapshot's added bytes, which include three 300000-byte songs.
    QVERIFY2(record > 0 && record * 100 < firstBytes, qPrintable(QStringLiteral("%1 of %2").arg(record).arg(firstBytes)));
}

void SnapshotCliTest::exportsAndPackage()
{
    const Run first = snapshot();
    const QString id = jsonOf(first).value(QStringLiteral("id")).toString();
    const Run exported = cli({QStringLiteral("--json"), QStringLiteral("snapshot-export"), id, dir->filePath(QStringLiteral("out"))});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    // One exported file for each of the snapshot's 9 areas.
    QCOMPARE(QDir(dir->filePath(QStringLiteral("out"))).entryList(QDir::Files).size(), 9);
    // Again into the same folder: nothing is replaced, the second files take free names.
    const Run again = cli({QStringLiteral("snapshot-export"), id, dir->filePath(QStringLiteral("out"))});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QCOMPARE(QDir(dir->filePath(QStringLiteral("out"))).entryList(QDir::Files).size(), 18);

    // The relative package name resolves in the temporary folder, where package-list then finds
    // it.
    const Run package = cli({QStringLiteral("snapshot-package"), id, QStringLiteral("all.PK7")});
    QVERIFY2(package.exitCode == 0, qPrintable(package.err));
    const Run listed = cli({QStringLiteral("--json"), QStringLiteral("package-list"), QStringLiteral("all.PK7")});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
    QVERIFY2(listed.out.contains(QStringLiteral("PHRASESET")), qPrintable(listed.out));
    // Unlike exporting, packaging to a name that already exists is refused with exit code 1.
    const Run refused = cli({QStringLiteral("snapshot-package"), id, QStringLiteral("all.PK7")});
    QCOMPARE(refused.exitCode, 1);
}

void SnapshotCliTest::deleteRemovesWhatNothingElseHolds()
{
    const QString a = jsonOf(snapshot()).value(QStringLiteral("id")).toString();
    // The objects of the first snapshot alone, before the send adds its receipt.
    const QStringList shared = objects();
    QVERIFY(cli({QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("5"),
                 sampleFile(data::RhythmDataCategory::instance(), 3)}).exitCode == 0);
    // The send's receipt: the new rhythm and its list of areas.
    const QStringList sent = objects();
    QCOMPARE(sent.size(), shared.size() + 2);
    QTest::qWait(1100);
    const QString b = jsonOf(snapshot()).value(QStringLiteral("id")).toString();
    // Only the second snapshot's list of areas is new.
    QCOMPARE(objects().size(), shared.size() + 3);

    const Run removed = cli({QStringLiteral("--json"), QStringLiteral("snapshot-delete"), b});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.err));
    // Deleting b frees only its own list of areas. Every other object is held by a or by the
    // send's receipt.
    QCOMPARE(jsonOf(removed).value(QStringLiteral("removedObjects")).toInt(), 1);
    QCOMPARE(objects(), sent);
    // The first snapshot's data goes; what the send's receipt holds stays.
    QVERIFY(cli({QStringLiteral("snapshot-delete"), a}).exitCode == 0);
    // After a is gone, only the two objects of the send's receipt remain.
    QCOMPARE(objects().size(), 2);
    for (const QString &object : objects())
        QVERIFY(sent.contains(object) && !shared.contains(object));
    // Deleting a snapshot that no longer exists fails.
    QCOMPARE(cli({QStringLiteral("snapshot-delete"), a}).exitCode, 1);
}

// A receive keeps what it saw in the Vault for the window's marks (a send what it put there): one
// receipt per area, the later replacing the earlier; deleting a snapshot keeps what a receipt holds.
void SnapshotCliTest::receiveKeepsAReceiptPerArea()
{
    const QString a = jsonOf(snapshot()).value(QStringLiteral("id")).toString();
    const QStringList afterSnapshot = objects();
    QVERIFY(cli({QStringLiteral("receive"), QStringLiteral("RHYTHM"), QStringLiteral("1"), QStringLiteral("r1.file")}).exitCode == 0);
    const QDir receipts(vaultPath(QStringLiteral("received")));
    // One receipt file for the single area received.
    QCOMPARE(receipts.entryList(QDir::Files).size(), 1);
    // The rhythm is the snapshot's own object; only the receipt's list of areas is new.
    QCOMPARE(objects().size(), afterSnapshot.size() + 1);
    QVERIFY(cli({QStringLiteral("snapshot-delete"), a}).exitCode == 0);
    const QStringList receiptOnly = objects();
    // The snapshot's deletion left only the rhythm and the receipt's list, both held by the
    // receipt.
    QCOMPARE(receiptOnly.size(), 2);

    // Rhythm 1 is occupied, so the send needs --yes. With --no-keep, nothing of the replaced
    // rhythm is added to the objects counted below.
    const Run sent = cli({QStringLiteral("send"), QStringLiteral("--yes"), QStringLiteral("--no-keep"), QStringLiteral("RHYTHM"),
                          QStringLiteral("1"), sampleFile(data::RhythmDataCategory::instance(), 7)});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    QVERIFY(cli({QStringLiteral("receive"), QStringLiteral("RHYTHM"), QStringLiteral("1"), QStringLiteral("r2.file")}).exitCode == 0);
    // Still one file: the second receive of rhythm 1 replaced the first receipt instead of adding
    // another.
    QCOMPARE(receipts.entryList(QDir::Files).size(), 1);
    // The new rhythm, the receive's list and the send's list; nothing of the replaced receipt.
    const QStringList now = objects();
    QCOMPARE(now.size(), 3);
    // Nothing else held the old receipt's rhythm or list, so neither survives.
    for (const QString &object : receiptOnly)
        QVERIFY2(!now.contains(object), qPrintable(object));

    // The library lists the receipt as a place in the Vault, with the content of the file received.
    QVERIFY(cli({QStringLiteral("library"), QStringLiteral("scan")}).exitCode == 0);
    const Run found = cli({QStringLiteral("--json"), QStringLiteral("library"), QStringLiteral("search"), QStringLiteral("received:")});
    QVERIFY2(found.exitCode == 0, qPrintable(found.err));
    const QJsonArray entries = QJsonDocument::fromJson(found.out.toUtf8()).array();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).toObject().value("kind").toString(), QStringLiteral("received"));
    QVERIFY(entries.at(0).toObject().value("place").toString().endsWith(QStringLiteral("/RHYTHM/1")));
}

void SnapshotCliTest::sendKeepsAReceiptAsAReceiveWould_data()
{
    QTest::addColumn<QString>("categoryName");
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("name");  // the receipt's: a bank is named by its number, a rhythm by the keyboard
    // The empty expected name means the rhythm's receipt carries no name of its own.
    QTest::newRow("a rhythm") << data::RhythmDataCategory::instance()->upperName() << 6 << QString();
    QTest::newRow("a bank, member by member") << data::RegistrationBankDataCategory::instance()->upperName() << 4
                                             << QStringLiteral("Bank 4");
}

// What a send put into an area is kept as the very content a receive of that area brings back.
void SnapshotCliTest::sendKeepsAReceiptAsAReceiveWould()
{
    QFETCH(QString, categoryName);
    QFETCH(int, area);
    QFETCH(QString, name);
    // A category the list does not know gives null; QVERIFY then ends this row.
    const data::DataCategory *category = data::CategoryList::find(categoryName);
    QVERIFY(category);
    const QString number = QString::number(area);
    // Rhythm area 6 and bank 4 are empty after init, which stored rhythm areas 0 and 1 and banks 1
    // and 2, so no --yes is needed.
    const Run sent = cli({QStringLiteral("send"), category->upperName(), number, sampleFile(category, 1)});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    const QStringList records = QDir(vaultPath(QStringLiteral("sent"))).entryList(QDir::Files);
    QCOMPARE(records.size(), 1);
    QVERIFY(cli({QStringLiteral("receive"), category->upperName(), number, QStringLiteral("back.file")}).exitCode == 0);

    // The Vault is read directly, not through the CLI, to inspect both receipts' areas.
    const file::Vault vault(vaultPath());
    const QList<file::SnapshotRecord> sentRecords = vault.receipts(file::Vault::Receipt::Sent);
    const QList<file::SnapshotRecord> received = vault.receipts(file::Vault::Receipt::Received);
    QCOMPARE(sentRecords.size(), 1);
    QCOMPARE(received.size(), 1);
    const file::SnapshotRecord::Area &put = sentRecords.first().areas.first();
    QCOMPARE(put.category, category);
    QCOMPARE(put.areaNumber, area);
    QCOMPARE(put.name, name);
    // Equal hashes show that the send's receipt and the receive's receipt point to the same
    // content.
    QCOMPARE(put.hash, received.first().areas.first().hash);
    QCOMPARE(received.first().areas.first().areaNumber, area);
}

void SnapshotCliTest::damagedRecordIsSkipped()
{
    const QString a = jsonOf(snapshot()).value(QStringLiteral("id")).toString();
    // The first record stops in the middle of its object. The second parses but names an object
    // path that climbs out of the objects folder. Both are named like snapshot records, so listing
    // picks them up.
    const QList<QPair<QString, QByteArray>> damaged{
        {QStringLiteral("20200101-000000.json"), QByteArray("{\"format\":1,\"model\":")},
        {QStringLiteral("20200101-000001.json"), QByteArray("{\"format\":1,\"model\":\"Ferro-B2\",\"time\":\"2020-01-01T00:00:01Z\","
                                                            "\"areas\":[{\"category\":30,\"index\":0,\"number\":1,\"size\":3,"
                                                            "\"object\":\"../../../etc/passwd\"}]}")},
    };
    for (const auto &[name, bytes] : damaged) {
        QFile f(vaultPath(QStringLiteral("snapshots/") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Listing still succeeds, shows the good snapshot, and names each bad file on stderr.
    const Run list = cli({QStringLiteral("snapshots")});
    QVERIFY2(list.exitCode == 0, qPrintable(list.err));
    QVERIFY(list.out.contains(a));
    for (const auto &entry : damaged)
        QVERIFY2(list.err.contains(entry.first), qPrintable(list.err));
    // An object whose content no longer matches its name is refused, not exported.
    const QStringList before = objects();
    // The first object in sorted order, found in the folder named by its first two characters.
    QFile object(vaultPath(QStringLiteral("objects/%1/%2").arg(before.first().left(2), before.first())));
    // ReadWrite does not truncate, so writing "x" changes only the first byte. The content then no
    // longer matches the object's name.
    QVERIFY(object.open(QIODevice::ReadWrite));
    object.write("x");
    object.close();
    const Run exported = cli({QStringLiteral("snapshot-export"), a, dir->filePath(QStringLiteral("out"))});
    // The export stops with exit code 1 and reports the object as damaged, rather than writing out
    // altered data.
    QCOMPARE(exported.exitCode, 1);
    QVERIFY2(exported.err.contains(QStringLiteral("damaged")), qPrintable(exported.err));

    // Deleting the good one keeps every object while a damaged record might still need one.
    QVERIFY(cli({QStringLiteral("snapshot-delete"), a}).exitCode == 0);
    QCOMPARE(objects(), before);
}

void SnapshotCliTest::failedSnapshotLeavesNothing()
{
    // The keyboard refuses the fourth area asked for: the snapshot names it and keeps nothing.
    const Run failed = cli({QStringLiteral("--sim-fault"), QStringLiteral("rjc:HBR:4"), QStringLiteral("snapshot")});
    QCOMPARE(failed.exitCode, 1);
    // The error must name an area and say that nothing was kept.
    QVERIFY2(failed.err.contains(QStringLiteral(" area ")) && failed.err.contains(QStringLiteral("not kept")), qPrintable(failed.err));
    // No object from the areas read before the refusal stays in the Vault.
    QVERIFY(objects().isEmpty());
    const Run list = cli({QStringLiteral("--json"), QStringLiteral("snapshots")});
    QCOMPARE(QJsonDocument::fromJson(list.out.toUtf8()).array().size(), 0);
}

void SnapshotCliTest::interruptedSnapshotLeavesNothing()
{
    // Every area's data comes slowly; SIGTERM arrives while the areas are on their way.
    QProcess p;
    // HOME points at the temporary folder, so this run's Vault lies where vaultPath and objects()
    // look, as in the runs made through cli.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir->filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir->path());
    // The binary is started directly, rather than through cli, so the test holds the process and
    // can signal it.
    p.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"),
            {QStringLiteral("--sim"), Model, QStringLiteral("--sim-dir"), dir->filePath(QStringLiteral("kb")), QStringLiteral("--sim-fault"),
             QStringLiteral("delay:in:HBR:*:300"), QStringLiteral("snapshot")});
    QVERIFY(p.waitForStarted());
    // Waits up to 30 seconds for the first object to appear, which shows the snapshot is under way
    // when the signal comes.
    QVERIFY(QTest::qWaitFor([&] { return !objects().isEmpty(); }, 30000));
    // On Unix, QProcess::terminate sends SIGTERM.
    p.terminate();
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 143);
    // Objects written before the signal were removed again, and no snapshot record was left
    // behind.
    QVERIFY(objects().isEmpty());
    const Run list = cli({QStringLiteral("--json"), QStringLiteral("snapshots")});
    QCOMPARE(QJsonDocument::fromJson(list.out.toUtf8()).array().size(), 0);
}

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(SnapshotCliTest)
#include "tst_snapshotcli.moc"
