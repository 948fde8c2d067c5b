// Which areas of the keyboard a snapshot saw, and whether the computer holds what it saw: from a
// small Vault and data folder scanned into the library index.
#include "data/KeyboardInfo.h"
#include "data/Profile14Info.h"
#include "data/RhythmDataCategory.h"
#include "file/KeyboardCopies.h"
#include "file/LibraryIndex.h"
#include "file/LibraryScanner.h"
#include "file/ReceiptKeeper.h"
#include "file/SampleDataFiles.h"
#include "file/Vault.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using file::KeyboardCopies;

namespace {

struct Seen
{
    int areaNumber;
    QString name;
    QByteArray bytes;
};

bool writeSnapshot(file::Vault &vault, const QString &model, const QDateTime &time, const QList<Seen> &areas)
{
    file::SnapshotRecord record;
    record.model = model;
    record.identifier = QStringLiteral("VK7-2-1");
    record.time = time;
    for (const Seen &seen : areas) {
        file::SnapshotRecord::Area area;
        area.category = data::RhythmDataCategory::instance();
        area.areaIndex = seen.areaNumber - 1;
        area.areaNumber = seen.areaNumber;
        area.name = seen.name;
        area.hash = vault.store().put(seen.bytes);
        area.size = seen.bytes.size();
        record.areas << area;
    }
    QString error;
    return vault.write(record, &error);
}

}

class KeyboardCopiesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stateOfArea_data();
    void stateOfArea();
    void snapshotsInTheOrderTaken();

private:
    QTemporaryDir home;
    file::LibraryIndex index;
};

// Rhythm A lies in a file on the computer, rhythms B and C only in the Vault. Two snapshots of a
// Ferro-B1 (area 3 changed in between, area 4 renamed), one of a Ferro-A1, and receives from the
// Ferro-B1.
void KeyboardCopiesTest::initTestCase()
{
    QVERIFY(home.isValid());
    data::KeyboardInfo::setCurrentProfile(data::Profile14Info::instance());
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    const QByteArray a = file::SampleDataFiles::fileBytes(rhythm, 0);
    const QByteArray b = file::SampleDataFiles::fileBytes(rhythm, 1);
    const QByteArray c = file::SampleDataFiles::fileBytes(rhythm, 2);
    QVERIFY(!a.isEmpty() && a != b && b != c && a != c);

    const QString root = home.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Rhythm")));
    QFile file(root + QStringLiteral("/Rhythm/Groove.AC7"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(a) == a.size());
    file.close();

    file::Vault vault(root + QStringLiteral("/Vault"));
    const QDateTime first(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    QVERIFY(writeSnapshot(vault, QStringLiteral("Ferro-B1"), first,
                          {{1, QStringLiteral("Stage Groove"), a}, {2, QStringLiteral("Lonely"), b},
                           {3, QStringLiteral("Changed"), a}, {4, QStringLiteral("Old Name"), a},
                           {5, QStringLiteral("A Rather Long Rhythm Name"), a}, {11, QStringLiteral("Replaced"), b}}));
    QVERIFY(writeSnapshot(vault, QStringLiteral("Ferro-B1"), first.addDays(1),
                          {{3, QStringLiteral("Changed"), c}, {4, QStringLiteral("New Name"), b}}));
    QVERIFY(writeSnapshot(vault, QStringLiteral("Ferro-A1"), first.addDays(2), {{2, QStringLiteral("Lonely"), a}}));
    // Receives after the snapshots: area 6 seen only by one; area 7 received twice, the later
    // receive replacing what the earlier saw.
    const file::ReceiptKeeper::Keyboard b1{data::Profile14Info::instance(), QStringLiteral("Ferro-B1"), QStringLiteral("VK7-2-1")};
    QString error;
    QVERIFY2(file::ReceiptKeeper::keep(vault, b1, rhythm, 5, QStringLiteral("Fresh "), file::SampleDataFiles::areaPayload(rhythm, 2), &error),
             qPrintable(error));
    QVERIFY2(file::ReceiptKeeper::keep(vault, b1, rhythm, 6, QStringLiteral("Twice"), file::SampleDataFiles::areaPayload(rhythm, 2), &error),
             qPrintable(error));
    QVERIFY2(file::ReceiptKeeper::keep(vault, b1, rhythm, 6, QStringLiteral("Twice"), file::SampleDataFiles::areaPayload(rhythm, 0), &error),
             qPrintable(error));
    QVERIFY(!file::ReceiptKeeper::keep(vault, b1, rhythm, 5000, QStringLiteral("Outside"), file::SampleDataFiles::areaPayload(rhythm, 0), &error));
    // Sends: rhythm A onto area 11 (the snapshot saw B there); onto area 8, later received as C.
    const auto sendOf = [&](int areaIndex, const QByteArray &payload) {
        file::SendPlan::FileSend send;
        send.parts << file::SendPlan::Part{areaIndex, payload};
        return file::ReceiptKeeper::keepSent(vault, b1, rhythm->number(), send, &error);
    };
    QVERIFY2(sendOf(10, file::SampleDataFiles::areaPayload(rhythm, 0)), qPrintable(error));
    QVERIFY2(sendOf(7, file::SampleDataFiles::areaPayload(rhythm, 0)), qPrintable(error));
    QTest::qWait(1100);  // the receive a second later
    QVERIFY2(file::ReceiptKeeper::keep(vault, b1, rhythm, 7, QStringLiteral("Named"), file::SampleDataFiles::areaPayload(rhythm, 2), &error),
             qPrintable(error));

    QVERIFY2(index.open(QDir(root).filePath(QStringLiteral("Vault/library.sqlite"))), qPrintable(index.errorString()));
    file::LibraryScanner scanner(index, {data::RhythmDataCategory::instance()});
    scanner.setVault(root + QStringLiteral("/Vault"));
    QVERIFY2(scanner.scan({root}), qPrintable(scanner.errorString()));
}

void KeyboardCopiesTest::stateOfArea_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("state");

    const QString b1 = QStringLiteral("Ferro-B1"), rhythm = QStringLiteral("RHYTHM");
    QTest::newRow("held in a file") << b1 << rhythm << 1 << "Stage Groove" << int(KeyboardCopies::OnComputer);
    QTest::newRow("only in the Vault") << b1 << rhythm << 2 << "Lonely" << int(KeyboardCopies::OnlyInVault);
    QTest::newRow("another name now") << b1 << rhythm << 1 << "Something Else" << int(KeyboardCopies::Unknown);
    QTest::newRow("never seen") << b1 << rhythm << 9 << "Stage Groove" << int(KeyboardCopies::Unknown);
    QTest::newRow("empty area") << b1 << rhythm << 1 << "" << int(KeyboardCopies::Unknown);
    QTest::newRow("another category") << b1 << QStringLiteral("SONG") << 1 << "Stage Groove" << int(KeyboardCopies::Unknown);
    // The newest snapshot that saw the area under this name tells what it holds.
    QTest::newRow("latest snapshot wins") << b1 << rhythm << 3 << "Changed" << int(KeyboardCopies::OnlyInVault);
    // Only the latest look at an area counts: what an earlier one saw there was replaced since.
    QTest::newRow("earlier name") << b1 << rhythm << 4 << "Old Name" << int(KeyboardCopies::Unknown);
    QTest::newRow("later name") << b1 << rhythm << 4 << "New Name" << int(KeyboardCopies::OnlyInVault);
    // The pane cuts a long name; the record keeps it whole.
    QTest::newRow("name as the pane cuts it") << b1 << rhythm << 5 << "A Rather Long" << int(KeyboardCopies::OnComputer);
    // What a receive saw counts like a snapshot; the later receive of an area replaces the earlier.
    QTest::newRow("received only") << b1 << rhythm << 6 << "Fresh" << int(KeyboardCopies::OnlyInVault);
    QTest::newRow("received again") << b1 << rhythm << 7 << "Twice" << int(KeyboardCopies::OnComputer);
    // A send leaves the name to the keyboard: its receipt stands for whatever name the area shows,
    // until a later look says more.
    QTest::newRow("sent after a snapshot") << b1 << rhythm << 11 << "Replaced" << int(KeyboardCopies::OnComputer);
    QTest::newRow("sent, any name") << b1 << rhythm << 11 << "Whatever" << int(KeyboardCopies::OnComputer);
    QTest::newRow("received after a send") << b1 << rhythm << 8 << "Named" << int(KeyboardCopies::OnlyInVault);
    QTest::newRow("received after a send, other name") << b1 << rhythm << 8 << "Other" << int(KeyboardCopies::Unknown);
    // Another model's snapshots say nothing about this keyboard.
    QTest::newRow("other model") << QStringLiteral("Ferro-A1") << rhythm << 2 << "Lonely" << int(KeyboardCopies::OnComputer);
    QTest::newRow("no snapshot of model") << QStringLiteral("Ferro-B2") << rhythm << 1 << "Stage Groove" << int(KeyboardCopies::Unknown);
    QTest::newRow("no model") << QString() << rhythm << 1 << "Stage Groove" << int(KeyboardCopies::Unknown);
}

void KeyboardCopiesTest::stateOfArea()
{
    QFETCH(QString, model);
    QFETCH(QString, category);
    QFETCH(int, area);
    QFETCH(QString, name);
    QFETCH(int, state);
    KeyboardCopies copies;
    copies.load(index, model, category);
    QCOMPARE(int(copies.stateOf(category, area, name)), state);
}

void KeyboardCopiesTest::snapshotsInTheOrderTaken()
{
    QVERIFY(KeyboardCopies::takenBefore(QStringLiteral("20261201-090000"), QStringLiteral("20261201-090001")));
    QVERIFY(KeyboardCopies::takenBefore(QStringLiteral("20261201-090000"), QStringLiteral("20261201-090000-2")));
    QVERIFY(KeyboardCopies::takenBefore(QStringLiteral("20261201-090000-2"), QStringLiteral("20261201-090000-10")));
    QVERIFY(!KeyboardCopies::takenBefore(QStringLiteral("20261201-090000-10"), QStringLiteral("20261201-090000-2")));
    QVERIFY(!KeyboardCopies::takenBefore(QStringLiteral("20261202-000000"), QStringLiteral("20261201-235959-3")));
}

QTEST_GUILESS_MAIN(KeyboardCopiesTest)
#include "tst_keyboardcopies.moc"
