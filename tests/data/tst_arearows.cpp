// The keyboard pane's rows: which area each row loads, which answer updates which row, the rows
// around the visible ones that are loaded, the fixed row names and the memory percentage.
#include "data/AreaRows.h"
#include "data/DspDataCategory.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/PhraseSetDataCategory.h"
#include "data/Profile06Info.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/UserRecSongDataCategory.h"

#include <QtTest>

using namespace qel::vkpr;
using data::AreaRows;

// Registers the two pointer types with the meta-type system so that QTest::addColumn and QFETCH
// can carry a profile and a category through the data rows of groupRows.
Q_DECLARE_METATYPE(data::KeyboardInfo *)
Q_DECLARE_METATYPE(data::DataCategory *)

class AreaRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void ordinaryRows();
    void groupRows_data();
    void groupRows();
    void fixedNames();
    void shownName_data();
    void shownName();
    void loadRange_data();
    void loadRange();
    void usedPercent_data();
    void usedPercent();
};

// Checks rows that map one to one onto areas: row n loads area n, and an answer maps back to its
// row only while it lies in 0 to rowCount() - 1, so with 10 rhythm rows both 10 and -1 give -1.
void AreaRowsTest::ordinaryRows()
{
    const AreaRows rhythm(data::Profile13Info::instance(), data::RhythmDataCategory::instance());
    QCOMPARE(rhythm.rowCount(), 10);
    QVERIFY(!rhythm.isGroup());
    QCOMPARE(rhythm.areaNumber(0), 1);
    QCOMPARE(rhythm.loadArea(3), 3);
    QCOMPARE(rhythm.rowForAnswer(3), 3);
    QCOMPARE(rhythm.rowForAnswer(10), -1);
    QCOMPARE(rhythm.rowForAnswer(-1), -1);

    // A category whose areas are shown from 101 up: the row still loads its area index.
    const AreaRows dsp(data::Profile06Info::instance(), data::DspDataCategory::instance());
    QCOMPARE(dsp.areaNumber(0), 101);
    QCOMPARE(dsp.loadArea(0), 0);
    QCOMPARE(dsp.rowForAnswer(4), 4);

    // A category the profile lacks has no rows.
    QCOMPARE(AreaRows(data::Profile13Info::instance(), data::PhraseSetDataCategory::instance()).rowCount(), 0);
    // A null profile is accepted and gives an empty list rather than failing.
    QCOMPARE(AreaRows(nullptr, data::RhythmDataCategory::instance()).rowCount(), 0);
}

void AreaRowsTest::groupRows_data()
{
    QTest::addColumn<data::KeyboardInfo *>("profile");
    QTest::addColumn<data::DataCategory *>("category");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("members");
    data::KeyboardInfo *a1 = data::Profile13Info::instance();
    data::KeyboardInfo *b1 = data::Profile14Info::instance();
    // The static_cast keeps each row's value at the declared column type DataCategory *, because
    // QFETCH checks that the stored type matches the column. Rows times members gives the areas
    // covered: 8 × 4 = 32 here, 16 × 8 = 128 and 25 × 4 = 100 below.
    QTest::newRow("banks of 4") << a1 << static_cast<data::DataCategory *>(data::RegistrationBankDataCategory::instance()) << 8 << 4;
    QTest::newRow("banks of 8") << b1 << static_cast<data::DataCategory *>(data::RegistrationBankDataCategory::instance()) << 16 << 8;
    QTest::newRow("sets of 4") << b1 << static_cast<data::DataCategory *>(data::PhraseSetDataCategory::instance()) << 25 << 4;
}

void AreaRowsTest::groupRows()
{
    QFETCH(data::KeyboardInfo *, profile);
    QFETCH(data::DataCategory *, category);
    QFETCH(int, rows);
    QFETCH(int, members);
    const AreaRows group(profile, category);
    QVERIFY(group.isGroup());
    QCOMPARE(group.rowCount(), rows);
    QCOMPARE(group.groupSize(), members);
    // The first, second and last rows are checked. Row r covers areas r × members up to r ×
    // members + members - 1; for example, row 2 of banks of 4 covers areas 8 to 11 and loads 11.
    for (int row : {0, 1, rows - 1}) {
        QCOMPARE(group.firstMemberArea(row), row * members);
        QCOMPARE(group.loadArea(row), row * members + members - 1);
        QCOMPARE(group.rowForAnswer(group.loadArea(row)), row);
        // Only the last member's answer fills the row.
        QCOMPARE(group.rowForAnswer(row * members), -1);
        // rowOfArea, unlike rowForAnswer, maps any member area to its row, here the first member.
        QCOMPARE(group.rowOfArea(row * members), row);
    }
    // The last member of the row just past the end is out of range, so its answer fills no row.
    QCOMPARE(group.rowForAnswer(rows * members + members - 1), -1);
}

void AreaRowsTest::fixedNames()
{
    data::KeyboardInfo *a1 = data::Profile13Info::instance();
    data::KeyboardInfo *b1 = data::Profile14Info::instance();
    QCOMPARE(AreaRows(a1, data::RegistrationBankDataCategory::instance()).fixedName(2), QString("Bank 3"));
    QCOMPARE(AreaRows(b1, data::PhraseSetDataCategory::instance()).fixedName(0), QString("Phrase Set 1"));
    QCOMPARE(AreaRows(a1, data::LessonRecSongDataCategory::instance()).fixedName(0), QString("Lesson R"));
    QCOMPARE(AreaRows(a1, data::UserRecSongDataCategory::instance()).fixedName(4), QString("MltRec 5"));
    QCOMPARE(AreaRows(a1, data::SongDataCategory::instance()).fixedName(4), QString());
}

void AreaRowsTest::shownName_data()
{
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << "Rock" << "Rock";
    // Names are cut to 13 characters: 16 letters leave A to M.
    QTest::newRow("cut to 13") << "ABCDEFGHIJKLMNOP" << "ABCDEFGHIJKLM";
    // A name ends at the first NUL or at the first character above 255, whatever follows it.
    QTest::newRow("ends at NUL") << QString("AB") + QChar(0) + "CD" << "AB";
    QTest::newRow("ends above 255") << QString("AB") + QChar(0x100) + "CD" << "AB";
    // Characters from 128 to 255, here é, are within the kept range and stay as they are.
    QTest::newRow("latin-1 kept") << QString::fromLatin1("\xe9t\xe9") << QString::fromLatin1("\xe9t\xe9");
}

void AreaRowsTest::shownName()
{
    QFETCH(QString, reported);
    QFETCH(QString, shown);
    QCOMPARE(AreaRows::shownName(reported), shown);
}

void AreaRowsTest::loadRange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The loaded range reaches 5 rows past each visible edge and is clamped to 0 to rows - 1. In
    // the middle row, 40 to 49 becomes 35 to 54; at the bottom, 95 - 5 = 90 and 99 + 5 is clamped
    // to 99.
    QTest::newRow("top") << 0 << 9 << 100 << 0 << 14;
    QTest::newRow("middle") << 40 << 49 << 100 << 35 << 54;
    QTest::newRow("bottom") << 95 << 99 << 100 << 90 << 99;
    QTest::newRow("fewer rows than the margin") << 0 << 2 << 3 << 0 << 2;
    // With no visible rows the range starts at the top and runs to row 5.
    QTest::newRow("nothing visible yet") << -1 << -1 << 100 << 0 << 5;
    // With no rows the range is 0 to -1, which is empty because its end comes before its start.
    QTest::newRow("no rows") << -1 << -1 << 0 << 0 << -1;
}

void AreaRowsTest::loadRange()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, rows);
    QFETCH(int, from);
    QFETCH(int, to);
    const QPair<int, int> range = AreaRows::loadRange(first, last, rows);
    QCOMPARE(range.first, from);
    QCOMPARE(range.second, to);
}

void AreaRowsTest::usedPercent_data()
{
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("overhead");
    QTest::addColumn<int>("areas");
    QTest::addColumn<int>("percent");
    QTest::newRow("half") << qint64(500) << qint64(1000) << qint64(0) << 0 << 50;
    // 3 of 100000 bytes would round to 0, but any use above zero shows at least 1.
    QTest::newRow("a few bytes show 1") << qint64(3) << qint64(100000) << qint64(0) << 0 << 1;
    QTest::newRow("nothing used") << qint64(0) << qint64(1000) << qint64(0) << 0 << 0;
    // Full memory is held at 99 rather than 100.
    QTest::newRow("full shows 99") << qint64(1000) << qint64(1000) << qint64(0) << 0 << 99;
    // Empty music preset areas take 43 bytes each and are not counted as use.
    QTest::newRow("overhead only") << qint64(43 * 50) << qint64(131068) << qint64(43) << 50 << 0;
    // overhead × areas = 2150 comes off both sides: 66609 - 2150 = 64459 used of 131068 - 2150 =
    // 128918, exactly half, so 50.
    QTest::newRow("overhead taken from both") << qint64(43 * 50 + 64459) << qint64(131068) << qint64(43) << 50 << 50;
    // -1 marks a percentage that cannot be computed, here because nothing is left to divide by
    // once overhead is removed; in the next row 2150 bytes of overhead exceed the 100 total.
    QTest::newRow("no memory") << qint64(0) << qint64(0) << qint64(0) << 0 << -1;
    QTest::newRow("overhead larger than total") << qint64(10) << qint64(100) << qint64(43) << 50 << -1;
}

void AreaRowsTest::usedPercent()
{
    QFETCH(qint64, used);
    QFETCH(qint64, total);
    QFETCH(qint64, overhead);
    QFETCH(int, areas);
    QFETCH(int, percent);
    QCOMPARE(AreaRows::usedPercent(used, total, overhead, areas), percent);
}

// Runs the tests under a core application, without a GUI.
QTEST_GUILESS_MAIN(AreaRowsTest)
#include "tst_arearows.moc"
