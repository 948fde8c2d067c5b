// Taking a snapshot in-process against the simulated keyboard: every occupied row is stored once,
// and a cancel, a refused area or a Vault held by another program leaves nothing listed and no
// object behind.
#include "bulk_helper.h"

#include "Keyboard.h"

#include "comm/SnapshotTaker.h"
#include "data/KeyboardInfo.h"
#include "data/PhraseDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "file/SampleDataFiles.h"
#include "file/Vault.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {

constexpr double Scale = 0.25;

// Valid data, as a snapshot stores each row as the file a receive writes.
void fill(sim::Keyboard &kb)
{
    const auto put = [&](const data::DataCategory *category, int area) {
        store(kb, category->number(), area, file::SampleDataFiles::areaPayload(category, area));
    };
    for (int area : {0, 3, 7})
        put(data::RhythmDataCategory::instance(), area);
    for (int area : {8, 9})  // bank 2
        put(data::RegistrationDataCategory::instance(), area);
    put(data::PhraseDataCategory::instance(), 5);  // set 2
}

bool run(SnapshotTaker &taker)
{
    QSignalSpy finished(&taker, &SnapshotTaker::finished);
    taker.start();
    return taker.isFinished() || finished.wait(30000);
}

}

class SnapshotTakerTest : public QObject
{
    Q_OBJECT

private slots:
    void storesEveryOccupiedRow();
    void stoppedSnapshotLeavesNothing_data();
    void stoppedSnapshotLeavesNothing();
};

void SnapshotTakerTest::storesEveryOccupiedRow()
{
    SimSetup s(QStringLiteral("Ferro-B2"), Scale);
    QVERIFY(s.connected());
    fill(s.kb());
    QTemporaryDir dir;
    file::Vault vault(dir.path());
    SnapshotTaker taker(s.comm(), vault);
    QPair<qint64, qint64> last;
    connect(&taker, &SnapshotTaker::progress, this, [&](qint64 done, qint64 total) { last = {done, total}; });
    QVERIFY(run(taker));
    QVERIFY2(taker.outcome().ok, qPrintable(taker.outcome().text()));

    QStringList rows;
    for (const file::SnapshotRecord::Area &area : taker.outcome().record.areas)
        rows << QStringLiteral("%1 %2").arg(area.category->upperName()).arg(area.areaNumber);
    QCOMPARE(rows, (QStringList{"RHYTHM 1", "RHYTHM 4", "RHYTHM 8", "REGISTRATION BANK 2", "PHRASESET 2"}));
    QCOMPARE(vault.snapshots().size(), 1);
    // Five areas and the list naming them.
    QCOMPARE(vault.store().objects().size(), 6);
    // Progress ends complete, counted over the whole snapshot.
    QVERIFY(last.second > 0);
    QCOMPARE(last.first, last.second);
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
}

void SnapshotTakerTest::stoppedSnapshotLeavesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancelled while receiving") << QStringLiteral("cancel");
    QTest::newRow("an area refused") << QStringLiteral("rjc:HBR:3");
    QTest::newRow("the Vault held by another program") << QStringLiteral("locked");
}

void SnapshotTakerTest::stoppedSnapshotLeavesNothing()
{
    QFETCH(QString, how);
    SimSetup s(QStringLiteral("Ferro-B2"), Scale);
    QVERIFY(s.connected());
    fill(s.kb());
    QTemporaryDir dir;
    file::Vault vault(dir.path()), other(dir.path());
    QString error;
    if (how == QLatin1String("locked"))
        QVERIFY(other.lock(&error));
    else if (how.startsWith(QLatin1String("rjc")))
        QVERIFY(s.kb().addFaults(how, &error));

    SnapshotTaker taker(s.comm(), vault);
    // Cancelled once the second row's data is on its way, after one object was stored.
    connect(&taker, &SnapshotTaker::progress, this, [&](qint64 done, qint64 total) {
        if (how == QLatin1String("cancel") && total > 0 && done > 3000)
            taker.cancel();
    });
    QVERIFY(run(taker));
    const SnapshotTaker::Outcome &outcome = taker.outcome();
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.cancelled, how == QLatin1String("cancel"));
    if (!outcome.cancelled)
        QVERIFY2(!outcome.text().isEmpty(), "a failure says why");
    if (how.startsWith(QLatin1String("rjc")))
        QVERIFY2(outcome.text().contains(QStringLiteral("RHYTHM area 8")), qPrintable(outcome.text()));
    if (how == QLatin1String("locked"))
        QVERIFY2(outcome.text().contains(QStringLiteral("another program")), qPrintable(outcome.text()));
    QVERIFY(vault.snapshots().isEmpty());
    QVERIFY(vault.store().objects().isEmpty());
    // The Vault is free again for the next snapshot.
    other.unlock();
    QVERIFY(vault.lock(&error));
}

QTEST_GUILESS_MAIN(SnapshotTakerTest)
#include "tst_snapshottaker.moc"
