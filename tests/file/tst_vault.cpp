// The Vault's store and records as outside input: objects are stored once and refused when their
// content no longer matches their name; damaged records are named and skipped.
#include "data/RhythmDataCategory.h"
#include "file/SnapshotRecord.h"
#include "file/Vault.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;

namespace {

// A name shaped like a store object: 64 lower-case hex digits; its upper-case form is refused
// below.
const QString Hash = QString(64, QLatin1Char('a'));

// Builds a well-formed record text whose default areas reference is valid in form but names no
// stored object, so each test can damage one field at a time with replace or left.
QByteArray recordJson(const QString &areas = QString(64, QLatin1Char('b')))
{
    return QStringLiteral("{\"format\":1,\"model\":\"Ferro-B2\",\"identifier\":\"x\",\"time\":\"2026-01-02T03:04:05.000Z\","
                          "\"areas\":\"%1\"}")
        .arg(areas)
        .toUtf8();
}

QByteArray listJson(const QString &areas)
{
    return QStringLiteral("[%1]").arg(areas).toUtf8();
}

// One entry of an area list; number is always index plus one, so index 0 gives number 1, and size
// defaults to 10.
QString area(const QString &category, int index, const QString &hash, qint64 size = 10)
{
    return QStringLiteral("{\"category\":\"%1\",\"index\":%2,\"number\":%3,\"name\":\"N\",\"size\":%4,\"object\":\"%5\"}")
        .arg(category)
        .arg(index)
        .arg(index + 1)
        .arg(size)
        .arg(hash);
}

}

class VaultTest : public QObject
{
    Q_OBJECT

private slots:
    void objectsAreStoredOnceAndChecked();
    void recordRoundTrip();
    void damagedRecords_data();
    void damagedRecords();
    void listingSkipsDamagedAndOrdersNewestFirst();
    void lockKeepsASecondWriterOut();
    void receiptReplacesWhateverLiesInItsPlace_data();
    void receiptReplacesWhateverLiesInItsPlace();
};

// A second put of the same bytes returns the same hash with added false, and the store still holds
// a single object.
void VaultTest::objectsAreStoredOnceAndChecked()
{
    QTemporaryDir dir;
    file::Vault vault(dir.path());
    bool added = false;
    const QString hash = vault.store().put("rhythm bytes", nullptr, &added);
    QVERIFY(added);
    QCOMPARE(hash, file::VaultStore::hashOf("rhythm bytes"));
    QCOMPARE(vault.store().put("rhythm bytes", nullptr, &added), hash);
    QVERIFY(!added);
    QCOMPARE(vault.store().objects(), QStringList{hash});

    QByteArray back;
    QVERIFY(vault.store().get(hash, &back));
    QCOMPARE(back, QByteArray("rhythm bytes"));

    // Changed on disk: refused on read, and put again in its place by the next store of the content.
    QFile f(vault.store().objectPath(hash));
    // Same length with one byte changed, so only a check of the content against its name can catch
    // it.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("rhythm bytez");
    f.close();
    QString error;
    QVERIFY(!vault.store().get(hash, &back, &error));
    QVERIFY2(error.contains(QStringLiteral("damaged")), qPrintable(error));
    // Storing the original bytes again rewrites the damaged object in place, so the next get
    // succeeds.
    QCOMPARE(vault.store().put("rhythm bytes"), hash);
    QVERIFY(vault.store().get(hash, &back));

    // Names that are no hash never become paths.
    QVERIFY(!vault.store().get(QStringLiteral("../../etc/passwd"), &back, &error));
    // An upper-case name is refused even though its letters would otherwise form a valid name.
    QVERIFY(!vault.store().get(Hash.toUpper(), &back, &error));
}

void VaultTest::recordRoundTrip()
{
    file::SnapshotRecord r;
    r.model = QStringLiteral("Ferro-B2");
    r.identifier = QStringLiteral("VK7-2-2");
    // Milliseconds and UTC must survive the trip, since QDateTime equality compares the exact
    // instant.
    r.time = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 10), Qt::UTC);
    // The quotes in the name test escaping through both JSON texts; size and object hash are
    // compared back below.
    r.areas.append({data::RhythmDataCategory::instance(), 4, 5, QStringLiteral("Bossa \"Nova\""), 1234, Hash});
    r.areasHash = Hash;
    file::SnapshotRecord back;
    QString error;
    // toJson carries the areas only as a reference by hash, so fromJson fills areasHash and leaves
    // areas empty until readAreas reads the list text from areasJson.
    QVERIFY2(file::SnapshotRecord::fromJson(r.toJson(), &back, &error), qPrintable(error));
    QCOMPARE(back.areasHash, Hash);
    QVERIFY(back.areas.isEmpty());
    QVERIFY2(back.readAreas(r.areasJson(), &error), qPrintable(error));
    QCOMPARE(back.model, r.model);
    QCOMPARE(back.identifier, r.identifier);
    QCOMPARE(back.time, r.time);
    QCOMPARE(back.areas.size(), 1);
    QCOMPARE(back.areas.first().category, data::RhythmDataCategory::instance());
    QCOMPARE(back.areas.first().areaNumber, 5);
    QCOMPARE(back.areas.first().name, r.areas.first().name);
    QCOMPARE(back.areas.first().size, qint64(1234));
    QCOMPARE(back.areas.first().hash, Hash);
}

void VaultTest::damagedRecords_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("list");  // a list of areas, else a record
    // Cut at 60 bytes, inside the time value, so the JSON is unterminated.
    QTest::newRow("record cut short") << recordJson().left(60) << false;
    QTest::newRow("record not an object") << QByteArray("[1,2]") << false;
    QTest::newRow("unknown format") << recordJson().replace("\"format\":1", "\"format\":9") << false;
    QTest::newRow("no time") << recordJson().replace("2026-01-02T03:04:05.000Z", "yesterday") << false;
    // The areas reference is a path rather than a hash-shaped name.
    QTest::newRow("list named by a path") << recordJson(QStringLiteral("../../x")) << false;
    QTest::newRow("list not a list") << QByteArray("{}") << true;
    QTest::newRow("unknown category") << listJson(area("NOSUCH", 0, Hash)) << true;
    QTest::newRow("negative index") << listJson(area("RHYTHM", -1, Hash)) << true;
    QTest::newRow("negative size") << listJson(area("RHYTHM", 0, Hash, -5)) << true;
    QTest::newRow("object is a path") << listJson(area("RHYTHM", 0, QStringLiteral("../../../etc/passwd"))) << true;
    QTest::newRow("area twice") << listJson(area("RHYTHM", 0, Hash) + "," + area("RHYTHM", 0, Hash)) << true;
}

void VaultTest::damagedRecords()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, list);
    file::SnapshotRecord r;
    QString error;
    // Each row must fail, set an error and leave areas empty, so a partly read list is never kept.
    QVERIFY(list ? !r.readAreas(json, &error) : !file::SnapshotRecord::fromJson(json, &r, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(r.areas.isEmpty());
}

void VaultTest::listingSkipsDamagedAndOrdersNewestFirst()
{
    QTemporaryDir dir;
    file::Vault vault(dir.path());
    file::SnapshotRecord older, newer;
    older.model = newer.model = QStringLiteral("Ferro-B2");
    older.time = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    newer.time = older.time.addSecs(60);
    QString error;
    // Written newest first, so the listing's order must come from the times and not from the order
    // of writing.
    QVERIFY2(vault.write(newer, &error), qPrintable(error));
    QVERIFY2(vault.write(older, &error), qPrintable(error));
    // The same second again gets a name of its own instead of replacing the first.
    file::SnapshotRecord same = older;
    // Same model and time as older; write gives it an id of its own instead of overwriting older's
    // file.
    QVERIFY(vault.write(same, &error));
    QVERIFY(same.id != older.id);

    // Two records that read as damaged: an empty object under a timestamp-like name and one under
    // a name with a space.
    for (const QString &name : {QStringLiteral("20990101-000000.json"), QStringLiteral("Evil Name.json")}) {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("snapshots/") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{}");
    }
    // A record whose list of areas is missing from the store.
    {
        // A valid record text whose default areas reference names nothing in this store.
        QFile f(QDir(dir.path()).filePath(QStringLiteral("snapshots/20990101-000001.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(recordJson());
    }
    QList<file::Vault::Damaged> damaged;
    const QList<file::SnapshotRecord> listed = vault.snapshots(&damaged);
    // The three good records (newer, older, same) are listed; the two empty files and the one with
    // a missing list are reported as damaged.
    QCOMPARE(listed.size(), 3);
    // newer is 60 seconds later than the other two, so it comes first.
    QCOMPARE(listed.first().id, newer.id);
    QCOMPARE(damaged.size(), 3);

    file::SnapshotRecord found;
    QVERIFY(vault.find(newer.id, &found, &error));
    QVERIFY(!vault.find(QStringLiteral("2026"), &found, &error));  // names three
    // The refusal reports how many records the partial id matched.
    QVERIFY2(error.contains(QStringLiteral("3")), qPrintable(error));
    QVERIFY(!vault.remove(QStringLiteral("../x"), &error));
}

void VaultTest::lockKeepsASecondWriterOut()
{
    QTemporaryDir dir;
    file::Vault first(dir.path()), second(dir.path());
    QString error;
    // The lock holds across Vault objects on the same directory, so second is kept out until first
    // unlocks.
    QVERIFY(first.lock(&error));
    QVERIFY(!second.lock(&error));
    QVERIFY2(error.contains(QStringLiteral("another program")), qPrintable(error));
    first.unlock();

    // What a writer that ended half-way left is removed by the next one to take the Vault.
    const QString leftover = QDir(dir.path()).filePath(QStringLiteral("objects/ab/.ab12.2147480001-abcdef.vktmp"));
    QVERIFY(QDir().mkpath(QFileInfo(leftover).path()));
    QFile f(leftover);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // Taking the lock clears such leftovers, so the file must be gone afterwards.
    QVERIFY(second.lock(&error));
    QVERIFY(!QFileInfo::exists(leftover));
}

void VaultTest::receiptReplacesWhateverLiesInItsPlace_data()
{
    QTest::addColumn<QByteArray>("earlier");  // the record found where the receipt goes; %1: a list object
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("an earlier receipt naming no area")
        << QByteArray(R"({"format":1,"model":"Ferro-B1","time":"2026-12-01T00:00:00Z","areas":"%1"})");
    QTest::newRow("an earlier receipt naming a missing list")
        << QByteArray(R"({"format":1,"model":"Ferro-B1","time":"2026-12-01T00:00:00Z","areas":")" + QByteArray(64, 'a') + "\"}");
    QTest::newRow("no record at all") << QByteArray("\x00\xff{[");
}

// A receipt takes the place of whatever earlier receipt lies there, read as outside input.
void VaultTest::receiptReplacesWhateverLiesInItsPlace()
{
    QFETCH(QByteArray, earlier);
    QTemporaryDir dir;
    file::Vault vault(dir.path());
    file::SnapshotRecord record;
    record.model = QStringLiteral("Ferro-B1");
    record.identifier = QStringLiteral("VK7-2-1");
    record.time = QDateTime::currentDateTimeUtc();
    file::SnapshotRecord::Area area;
    area.category = data::RhythmDataCategory::instance();
    area.areaIndex = 0;
    area.areaNumber = 1;
    area.name = QStringLiteral("Groove");
    record.areas << area;
    if (!earlier.isEmpty()) {
        // The list object referenced through %1 is stored, so that row's earlier receipt is
        // complete and readable.
        const QString emptyList = vault.store().put("[]");
        QVERIFY(QDir().mkpath(vault.receiptsPath(file::Vault::Receipt::Received)));
        // The file name equals the id the new receipt takes below, so the earlier file sits
        // exactly where the receipt will be written.
        QFile f(QDir(vault.receiptsPath(file::Vault::Receipt::Received)).filePath(QStringLiteral("ferro-b1-rhythm-0.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString::fromLatin1(earlier).arg(emptyList).toLatin1());
    }
    QString error;
    // keepReceipt must succeed whether the earlier file is absent, readable, missing its list or
    // not JSON at all.
    QVERIFY2(vault.keepReceipt(file::Vault::Receipt::Received, record, QByteArray("rhythm bytes"), &error), qPrintable(error));
    QCOMPARE(record.id, QStringLiteral("ferro-b1-rhythm-0"));
    const QList<file::SnapshotRecord> kept = vault.receipts(file::Vault::Receipt::Received);
    // Only the new receipt remains and it carries the new area's name; nothing is kept under Sent.
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().areas.first().name, QStringLiteral("Groove"));
    QVERIFY(vault.receipts(file::Vault::Receipt::Sent).isEmpty());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so the test runs without a GUI.
QTEST_GUILESS_MAIN(VaultTest)
#include "tst_vault.moc"
