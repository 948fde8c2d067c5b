// The simulated keyboard's memory: names of stored data, folder round trip and refused folders.
#include "sim_helper.h"

#include <QtTest>

using namespace simtest;
using qel::vkpr::sim::Memory;
using qel::vkpr::sim::Model;

// Qt Test slots, each paired with a _data slot where one exists, which supplies one row per case.
class SimMemoryTest : public QObject
{
    Q_OBJECT

private slots:
    void nameRule_data();
    void nameRule();
    void saveLoadRoundTrip();
    void backupAreasCarryTheWholeMemory_data();
    void backupAreasCarryTheWholeMemory();
    void autoSaveFollowsEveryChange();
    void restoredBytesComeBackUnchanged_data();
    void restoredBytesComeBackUnchanged();
    void alteredAreaIsStoredDifferently();
    void memoryTooLargeRefusesItsBackup();
    void unwritableFolderRefusesTheBlock();
    void refusedFolders_data();
    void refusedFolders();
};

// Rows give a category, an area, the stored bytes and the name the memory should report for them.
// For songs, a 12-byte name field follows the fixed header. Bytes 0x01, 0x7F and 0xE9 each come
// back as a space, and a NUL ends the name early.
void SimMemoryTest::nameRule_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("area");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("name");
    const QByteArray head = QByteArray("CMFF") + QByteArray::fromHex("21000000" "03040001" "05");
    QTest::newRow("song name") << 36 << 0 << head + QByteArray("No Title    ") + QByteArray(20, 0) << "No Title    ";
    QTest::newRow("name ends at NUL") << 36 << 1 << head + QByteArray("Abc\0\0\0\0\0\0\0\0\0", 12) + QByteArray(20, 0) << "Abc";
    QTest::newRow("control bytes blanked") << 36 << 2 << head + QByteArray("A\x01" "B\x7F" "C\xE9" "xxxxxx") + QByteArray(20, 0) << "A B C xxxxxx";
    // With an empty name field the category's default name is used, numbered from area + 1 in two
    // digits, so area 3 gives "SONG 04".
    QTest::newRow("empty name") << 36 << 3 << head + QByteArray(12, 0) + QByteArray(20, 0) << "SONG 04";
    // Data that ends before the 12-byte field gets the default name as well: area 4 gives "SONG
    // 05".
    QTest::newRow("too short for a name") << 36 << 4 << head + QByteArray("Cut") << "SONG 05";
    // The four rhythm bytes give the default name, and area 9 is shown as 10.
    QTest::newRow("rhythm") << 30 << 9 << QByteArray("AC07") << "RHYTHM 10";
}

void SimMemoryTest::nameRule()
{
    QFETCH(int, category);
    QFETCH(int, area);
    QFETCH(QByteArray, data);
    QFETCH(QString, name);
    // byName's result is dereferenced without a check, so the model name must be one the simulator
    // knows.
    const Model model = *Model::byName("Ferro-A1");
    QCOMPARE(Memory::nameFor(model.categories.value(category), area, data), name);
}

// One row for every simulated model, so each model's backup layout is checked.
void SimMemoryTest::backupAreasCarryTheWholeMemory_data()
{
    QTest::addColumn<QString>("model");
    for (const QString &name : Model::names())
        QTest::newRow(qPrintable(name)) << name;
}

// The backup areas are the user memory: restored into another keyboard they bring back every
// area, name and setting; foreign bytes leave an empty memory; the memory as it changes shows.
void SimMemoryTest::backupAreasCarryTheWholeMemory()
{
    QFETCH(QString, model);
    const Model facts = *Model::byName(model);
    Memory full(facts);
    // Every area of every category filled to the category's share: the largest memory there is.
    for (auto it = facts.categories.cbegin(); it != facts.categories.cend(); ++it) {
        // Each area gets the smaller of its own limit and an even share of the total, so together
        // the areas never go over the total. For example, a total of 10000 over 4 areas with a
        // 6000 limit gives 2500 bytes each.
        const qint64 each = qMin(it.value().maxAreaSize, it.value().total / it.value().areaCount);
        for (int a = 0; a < it.value().areaCount; ++a)
            QVERIFY(full.store(it.key(), a, QByteArray(int(each), char(a + it.key())), QStringLiteral("N%1").arg(a)));
    }
    // Setting 2/4 rides in the backup too: it must come back as 11 after the restore and drop to 5
    // after a foreign restore.
    full.setSetting(2, 4, 11);
    QMap<int, QByteArray> areas;
    for (int i = 0; i < full.backupAreaCount(); ++i)
        areas.insert(i, full.backupArea(i));

    Memory copy(facts);
    // The whole set is restored into a fresh memory, so every area and name must come from these
    // bytes alone.
    QVERIFY(copy.setBackupAreas(areas));
    for (auto it = facts.categories.cbegin(); it != facts.categories.cend(); ++it)
        for (int a = 0; a < it.value().areaCount; ++a) {
            QCOMPARE(copy.area(it.key(), a).data, full.area(it.key(), a).data);
            QCOMPARE(copy.area(it.key(), a).name, full.area(it.key(), a).name);
        }
    QCOMPARE(copy.setting(2, 4), 11);
    // Packing the restored memory again must give the same bytes, so the round trip is exact in
    // both directions.
    for (int i = 0; i < copy.backupAreaCount(); ++i)
        QCOMPARE(copy.backupArea(i), areas.value(i));

    // A change shows in the next backup; a restore of foreign bytes empties the memory.
    QVERIFY(copy.erase(30, 0));
    // The backup is rebuilt from the current memory, so erasing rhythm area 0 changes backup area
    // 0.
    QVERIFY(copy.backupArea(0) != areas.value(0));
    // The write itself is accepted, but bytes the memory cannot unpack leave it empty, with the
    // setting back at 5.
    QVERIFY(copy.setBackupArea(0, QByteArray(100, 'x')));
    QVERIFY(!copy.area(30, 1).occupied);
    QCOMPARE(copy.setting(2, 4), 5);
}

void SimMemoryTest::saveLoadRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Harness h("Ferro-B1");
    h.kb().editMemory([](Memory &m) {
        m.store(3, 99, pattern(512, 1), QStringLiteral("Tone 100"));
        m.store(45, 0, pattern(4000, 2), QStringLiteral("Reg 1"));
        // An area with no bytes but a name still counts as occupied and must survive the folder.
        m.store(45, 1, QByteArray(), QStringLiteral("Empty but kept"));
        m.setBackupArea(50, pattern(100, 3));
        m.setSetting(2, 4, 77);
        m.setTotal(30, 9999);
    });
    QString error;
    QVERIFY2(h.kb().saveTo(dir.path(), &error), qPrintable(error));

    Harness copy("Ferro-B1");
    QVERIFY2(copy.kb().loadFrom(dir.path(), &error), qPrintable(error));
    const Memory a = h.kb().memory(), b = copy.kb().memory();
    for (int category : a.model().categories.keys())
        for (int i = 0; i < a.model().areaCount(category); ++i) {
            QCOMPARE(b.area(category, i).occupied, a.area(category, i).occupied);
            QCOMPARE(b.area(category, i).data, a.area(category, i).data);
            QCOMPARE(b.area(category, i).name, a.area(category, i).name);
        }
    // Checked on its own because it is the one occupied area that holds no data.
    QVERIFY(b.area(45, 1).occupied);
    for (int i = 0; i < a.backupAreaCount(); ++i)
        QCOMPARE(b.backupArea(i), a.backupArea(i));
    QCOMPARE(b.setting(2, 4), 77);
    QCOMPARE(b.total(30), 9999);
    // Free space depends on the stored totals and sizes, so matching free space shows both were
    // carried over.
    QCOMPARE(b.free(45), a.free(45));

    // An area erased since the last save does not come back.
    h.kb().editMemory([](Memory &m) { m.erase(3, 99); });
    QVERIFY(h.kb().saveTo(dir.path(), &error));
    QVERIFY(copy.kb().loadFrom(dir.path(), &error));
    QVERIFY(!copy.kb().memory().area(3, 99).occupied);
    // Saving removes the data file of an area erased since the last save. Files are named by
    // category in two digits and area in three.
    QVERIFY(!QFile::exists(dir.filePath("c03_a099.bin")));
}

// With an autosave folder set, each stored block and each delete reaches the folder without
// calling saveTo. A delete time of 0 lets the delete finish at once.
void SimMemoryTest::autoSaveFollowsEveryChange()
{
    QTemporaryDir dir;
    Harness h;
    h.kb().setAutoSaveDir(dir.path());
    h.kb().setDeleteMs(0);
    h.select(38, 0);
    // The ACK repeats the selected category 38. Without a select it carries 0, as in
    // restoredBytesComeBackUnchanged.
    QCOMPARE(h.send(sbs(3)), QList<QByteArray>{scm(ACK, 38, 1, 0)});
    QVERIFY(h.sendBlock(38, 1, 0, pattern(700, 4)));
    // EBS closes the exchange without a reply, and by then the block must already be in the
    // folder.
    QVERIFY(h.send(scm(EBS, 38, 1, 0)).isEmpty());

    Harness later;
    QString error;
    QVERIFY2(later.kb().loadFrom(dir.path(), &error), qPrintable(error));
    QCOMPARE(later.kb().memory().area(38, 0).data, pattern(700, 4));
    // The block carries no name, so the default applies, numbered from area 0 + 1.
    QCOMPARE(later.kb().memory().area(38, 0).name, QStringLiteral("LESSON 01"));

    h.select(38, 0, 3);
    // Parameter id 0x3FFF with no value bytes runs the delete on the area selected in mode 3.
    h.send(ipsRaw(0, 3, 0, 0x3FFF, 0, 1, {}));
    QVERIFY(later.kb().loadFrom(dir.path(), &error));
    QVERIFY(!later.kb().memory().area(38, 0).occupied);
    QVERIFY(h.kb().autoSaveError().isEmpty());
}

void SimMemoryTest::restoredBytesComeBackUnchanged_data()
{
    QTest::addColumn<QString>("after");
    QTest::newRow("read back at once") << "";
    QTest::newRow("memory folder saved and loaded") << "reload";
    QTest::newRow("a setting written its own value") << "same-setting";
}

// A keyboard gives back what it was given: bytes no packing of its memory (another tool's backup, a
// damaged file) are not overwritten by the keyboard's own packing on the next backup.
void SimMemoryTest::restoredBytesComeBackUnchanged()
{
    QFETCH(QString, after);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Harness h;
    h.kb().setAutoSaveDir(dir.path());
    const QByteArray foreign = pattern(5000, 9);
    // Category 31 holds the backup areas. Here backup area 0 receives 5000 bytes that do not
    // unpack into this keyboard's memory.
    QCOMPARE(h.send(sbs(3)), QList<QByteArray>{scm(ACK, 0, 1, 0)});
    QVERIFY(h.sendBlock(31, 3, 0, foreign));
    QVERIFY(h.send(scm(EBS, 31, 3, 0)).isEmpty());
    QVERIFY(h.kb().autoSaveError().isEmpty());

    Harness later;
    // The bytes are read back from the same keyboard unless the row reloads the folder into a
    // second one.
    Harness &reader = after == "reload" ? later : h;
    QString error;
    if (after == "reload")
        QVERIFY2(later.kb().loadFrom(dir.path(), &error), qPrintable(error));
    if (after == "same-setting")
        h.kb().editMemory([](Memory &m) { m.setSetting(2, 4, m.setting(2, 4)); });
    // sbs(2) opens the exchange in which the keyboard sends, where sbs(3) opens the one in which
    // it receives.
    QCOMPARE(reader.send(sbs(2)).size(), 1);
    QByteArray back;
    QVERIFY(reader.receiveBlock(31, 3, 0, back));
    // 167932 is the fixed size of backup area 0, which is also reported through parameter 175. The
    // 5000 foreign bytes come back first, followed by zero padding up to that size.
    QCOMPARE(back.size(), 167932);
    QCOMPARE(back.left(foreign.size()), foreign);
    QCOMPARE(back.mid(foreign.size()), QByteArray(back.size() - foreign.size(), '\0'));
    QVERIFY2(reader.kb().violations().isEmpty(), qPrintable(reader.kb().violations().join('\n')));
}

void SimMemoryTest::alteredAreaIsStoredDifferently()
{
    Harness h;
    // alter:31:5@7 touches only backup area 5, at byte 7.
    QVERIFY(h.kb().addFaults(QStringLiteral("alter:31:5@7")));
    const QByteArray sent = pattern(300, 2);
    h.send(sbs(3));
    QVERIFY(h.sendBlock(31, 3, 4, sent));
    QVERIFY(h.sendBlock(31, 3, 5, sent));
    QVERIFY(h.send(scm(EBS, 31, 3, 5)).isEmpty());
    QByteArray changed = sent;
    // The expected change is the low bit of byte 7 flipped, so a stored value of 0x02 would become
    // 0x03.
    changed[7] = char(changed[7] ^ 0x01);
    // Area 4 gets the same bytes with no fault applied, so only the addressed area differs.
    QCOMPARE(h.kb().memory().backupArea(4).left(300), sent);
    QCOMPARE(h.kb().memory().backupArea(5).left(300), changed);
}

// A memory grown beyond what the backup areas carry is not given as a backup that lacks areas.
void SimMemoryTest::memoryTooLargeRefusesItsBackup()
{
    // Four 1 MiB songs make 4 MiB, and the backup is refused. After one is erased, 3 MiB fits, so
    // the backup areas hold at least 3 MiB of song data but less than 4 MiB.
    Harness h;
    h.kb().editMemory([](Memory &m) {
        m.setTotal(36, 8 << 20);
        m.setMaxAreaSize(36, 1 << 20);
        for (int a = 0; a < 4; ++a)
            m.store(36, a, pattern(1 << 20, a), QStringLiteral("Big"));
    });
    h.send(sbs(2));
    QByteArray back;
    QVERIFY(!h.receiveBlock(31, 3, 0, back));
    QCOMPARE(h.lastReplies().size(), 1);
    // Byte 5 holds the message type, and here that is a reject rather than a block that leaves
    // areas out.
    QCOMPARE(h.lastReplies().first().bytes.at(5), char(RJC));
    // A refusal sent as a reply is correct behaviour, so it must not be recorded as a violation.
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));

    // Once it fits again, the backup carries all of it.
    h.kb().editMemory([](Memory &m) { m.erase(36, 3); });
    h.send(sbs(2));
    QVERIFY(h.receiveBlock(31, 3, 0, back));
    QByteArray whole;
    for (int i = 0; i < h.kb().memory().backupAreaCount(); ++i)
        whole += h.kb().memory().backupArea(i);
    Memory copy(h.kb().model());
    QMap<int, QByteArray> areas;
    for (int i = 0; i < h.kb().memory().backupAreaCount(); ++i)
        areas.insert(i, h.kb().memory().backupArea(i));
    // The backup taken after the erase must restore the three remaining songs byte for byte in
    // another memory.
    QVERIFY(copy.setBackupAreas(areas));
    for (int a = 0; a < 3; ++a)
        QCOMPARE(copy.area(36, a).data, pattern(1 << 20, a));
}

// The memory folder is the keyboard's memory: a block it cannot keep there is refused, not taken.
void SimMemoryTest::unwritableFolderRefusesTheBlock()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The autosave path goes through a plain file, so no folder can be created there and storing
    // has to fail.
    QFile plain(dir.filePath("not-a-folder"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    Harness h;
    h.kb().setAutoSaveDir(plain.fileName() + "/memory");
    h.select(30, 2);
    QCOMPARE(h.send(sbs(3)), QList<QByteArray>{scm(ACK, 30, 1, 2)});
    // The block is answered with RJC instead of ACK, and the area must stay empty in memory too.
    QVERIFY(!h.sendBlock(30, 1, 2, pattern(400, 1)));
    QCOMPARE(h.lastReplies().last().bytes, scm(RJC, 30, 1, 2));
    QVERIFY(!h.kb().memory().area(30, 2).occupied);
    QVERIFY(h.kb().autoSaveError().contains(QStringLiteral("cannot store")));
    QVERIFY2(h.kb().violations().isEmpty(), qPrintable(h.kb().violations().join('\n')));
}

// Each row names a change to the saved folder and a piece of text the load error must contain.
void SimMemoryTest::refusedFolders_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no index") << "remove-index" << "cannot read";
    QTest::newRow("not JSON") << "garbage-index" << "memory.json";
    QTest::newRow("other model") << "model:Ferro-B1" << "Ferro-B1";
    QTest::newRow("area out of range") << "area:30:10" << "does not exist";
    QTest::newRow("absurd size") << "size:1e300" << "bad size";
    QTest::newRow("absurd total") << "total:-5" << "bad memory size";
    QTest::newRow("data file missing") << "remove-data" << "cannot read";
    QTest::newRow("data file of other size") << "truncate-data" << "the index says";
}

// A folder holding one stored area (30/1) is saved, damaged as the row says, and then loaded into
// a keyboard that has content of its own.
void SimMemoryTest::refusedFolders()
{
    QFETCH(QString, edit);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    Harness h;
    h.kb().editMemory([](Memory &m) { m.store(30, 1, pattern(64, 5), QStringLiteral("Saved")); });
    QVERIFY(h.kb().saveTo(dir.path()));

    const QString index = dir.filePath("memory.json");
    const QString data = dir.filePath("c30_a001.bin");
    // Reads memory.json, lets the row change the parsed object, then writes it back over the old
    // file.
    auto rewriteIndex = [&](const std::function<void(QJsonObject &)> &change) {
        QFile f(index);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        change(o);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    };
    if (edit == "remove-index")
        QVERIFY(QFile::remove(index));
    else if (edit == "garbage-index") {
        QFile f(index);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{ not json");
    } else if (edit.startsWith("model:"))
        rewriteIndex([&](QJsonObject &o) { o["model"] = edit.mid(6); });
    else if (edit.startsWith("area:"))
        rewriteIndex([](QJsonObject &o) {
            QJsonArray areas = o["areas"].toArray();
            // The first entry of "areas" is the one saved area, 30/1, and it is moved to area 10,
            // which this model's rhythm category does not have.
            QJsonObject a = areas[0].toObject();
            a["area"] = 10;
            areas[0] = a;
            o["areas"] = areas;
        });
    else if (edit.startsWith("size:"))
        rewriteIndex([&](QJsonObject &o) {
            QJsonArray areas = o["areas"].toArray();
            QJsonObject a = areas[0].toObject();
            a["size"] = edit.mid(5).toDouble();
            areas[0] = a;
            o["areas"] = areas;
        });
    else if (edit.startsWith("total:"))
        rewriteIndex([&](QJsonObject &o) {
            QJsonObject totals = o["totals"].toObject();
            // Totals are stored under the category number as a string key.
            totals["30"] = edit.mid(6).toDouble();
            o["totals"] = totals;
        });
    else if (edit == "remove-data")
        QVERIFY(QFile::remove(data));
    else if (edit == "truncate-data")
        QVERIFY(QFile::resize(data, 10));

    // A keyboard with its own content keeps it when the folder is refused.
    Harness other;
    other.kb().editMemory([](Memory &m) { m.store(30, 7, "mine", QStringLiteral("Mine")); });
    QString error;
    // Loading is all or nothing: a refused folder must leave the keyboard's memory exactly as it
    // was.
    QVERIFY(!other.kb().loadFrom(dir.path(), &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(other.kb().memory().area(30, 7).data, QByteArray("mine"));
    // Nothing from the refused folder, not even the area that was valid, may appear in the memory.
    QVERIFY(!other.kb().memory().area(30, 1).occupied);
}

QTEST_GUILESS_MAIN(SimMemoryTest)
#include "tst_simmemory.moc"
