// The constant parameter attribute table: array sizes, the rows commands rely on, lookups outside it.
#include "midi/sysex/PsGetParameterAttrib.h"

#include <QtTest>

using namespace qel::vkpr::sysex;

// Registering ParameterAttrib as a metatype is what lets knownRows_data use it as a column type
// and knownRows read it back with QFETCH.
Q_DECLARE_METATYPE(qel::vkpr::sysex::ParameterAttrib)

namespace {
// This is true only when all seven fields are zero, which is the shape of the record the lookup
// returns for any category and id that has no entry.
bool isZero(const ParameterAttrib &r)
{
    return r.count == 0 && r.bitWidth == 0 && r.readable == 0 && r.writable == 0 && r.minimum == 0 &&
           r.maximum == 0 && r.defaultValue == 0;
}
}

class TestParameterTable : public QObject
{
    Q_OBJECT

private slots:
    void arraySizes_data();
    void arraySizes();
    void knownRows_data();
    void knownRows();
    void outsideTheTable_data();
    void outsideTheTable();
    void widthsFitTheCodec();
};

void TestParameterTable::arraySizes_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("records");

    // Each pair is {category, number of records}. Categories left out of this list, such as 1 and
    // 7 to 11, have no array at all, and outsideTheTable checks them.
    const int sizes[][2] = {{0, 210}, {2, 133}, {3, 35},  {4, 25},  {5, 23},  {6, 23},  {12, 37}, {13, 20},
                            {14, 15}, {15, 3},  {16, 1},  {17, 6},  {18, 3},  {19, 8},  {30, 3},  {31, 2},
                            {33, 2},  {34, 2},  {36, 3},  {37, 3},  {38, 3},  {39, 3},  {45, 3},  {48, 2}};
    for (const auto &s : sizes)
        QTest::addRow("category %d", s[0]) << s[0] << s[1];
}

void TestParameterTable::arraySizes()
{
    QFETCH(int, category);
    QFETCH(int, records);

    // Every id inside the array names a parameter; the first id past it names none.
    for (int id = 0; id < records; ++id)
        QVERIFY2(PsGetParameterAttrib(category, id).bitWidth != 0, qPrintable(QString::number(id)));
    // The first id past the array falls back to an all-zero record.
    QVERIFY(isZero(PsGetParameterAttrib(category, records)));
    // That record is the same object, compared by address, as the one for category 1, which has no
    // array. So every miss returns one shared fallback rather than a fresh zero record.
    QCOMPARE(&PsGetParameterAttrib(category, records), &PsGetParameterAttrib(1, 0));
}

void TestParameterTable::knownRows_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("id");
    QTest::addColumn<ParameterAttrib>("expected");

    // Fields run in the order knownRows compares them: count, bitWidth, readable, writable,
    // minimum, maximum, defaultValue. This one is a single readable 32-bit value spanning the
    // whole unsigned range.
    const ParameterAttrib dword{1, 32, 1, 0, 0, 4294967295u, 0};
    // Row 0/0 is eight 7-bit values that are readable but not writable, range 0..127, default 32.
    QTest::newRow("0/0 model name") << 0 << 0 << ParameterAttrib{8, 7, 1, 0, 0, 127, 32};
    QTest::newRow("0/2 identifier") << 0 << 2 << ParameterAttrib{5, 7, 1, 0, 0, 127, 0};
    QTest::newRow("0/166") << 0 << 166 << ParameterAttrib{1, 7, 0, 1, 0, 127, 0};
    QTest::newRow("0/167") << 0 << 167 << ParameterAttrib{1, 7, 0, 1, 0, 127, 0};
    // Row 0/168 is write-only, and its 14 bits give a maximum of 2^14 - 1 = 16383.
    QTest::newRow("0/168") << 0 << 168 << ParameterAttrib{1, 14, 0, 1, 0, 16383, 1};
    QTest::newRow("0/174") << 0 << 174 << ParameterAttrib{1, 1, 1, 0, 0, 1, 0};
    QTest::newRow("0/175") << 0 << 175 << dword;
    QTest::newRow("0/176 area name") << 0 << 176 << ParameterAttrib{16, 8, 1, 0, 0, 127, 32};
    QTest::newRow("0/178") << 0 << 178 << dword;
    QTest::newRow("0/179") << 0 << 179 << dword;
    QTest::newRow("0/180") << 0 << 180 << dword;
    QTest::newRow("0/181") << 0 << 181 << ParameterAttrib{1, 14, 1, 0, 0, 65535, 0};
    QTest::newRow("0/182 probe") << 0 << 182 << ParameterAttrib{1, 2, 1, 0, 0, 2, 0};
    QTest::newRow("0/209") << 0 << 209 << ParameterAttrib{1, 32, 0, 1, 0, 4294967295u, 0};
    // Categories 30, 36, 37 and 38 share one three-row layout, matching the size of 3 that
    // arraySizes expects for each: a 16-value name that is both readable and writable, then two
    // 24-bit values.
    for (int cat : {30, 36, 37, 38}) {
        QTest::addRow("%d/0 name", cat) << cat << 0 << ParameterAttrib{16, 7, 1, 1, 32, 127, 32};
        QTest::addRow("%d/1", cat) << cat << 1 << ParameterAttrib{1, 32, 1, 0, 0, 16777215, 0};
        QTest::addRow("%d/2", cat) << cat << 2 << ParameterAttrib{1, 32, 1, 1, 0, 16777215, 0};
    }
    // This row is neither readable nor writable and all its limits are zero, yet its non-zero
    // count and bitWidth keep it apart from the miss record.
    QTest::newRow("48/0 display") << 48 << 0 << ParameterAttrib{279, 8, 0, 0, 0, 0, 0};
}

void TestParameterTable::knownRows()
{
    QFETCH(int, category);
    QFETCH(int, id);
    QFETCH(ParameterAttrib, expected);

    const ParameterAttrib &r = PsGetParameterAttrib(category, id);
    QCOMPARE(r.count, expected.count);
    QCOMPARE(r.bitWidth, expected.bitWidth);
    QCOMPARE(r.readable, expected.readable);
    QCOMPARE(r.writable, expected.writable);
    QCOMPARE(r.minimum, expected.minimum);
    QCOMPARE(r.maximum, expected.maximum);
    QCOMPARE(r.defaultValue, expected.defaultValue);
}

void TestParameterTable::outsideTheTable_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("id");

    // Categories with no array, including a negative one and values past 127 and 255, must all
    // land on the fallback.
    for (int cat : {1, 7, 11, 20, 29, 32, 35, 40, 47, 49, 127, 128, 255, -1})
        QTest::addRow("category %d", cat) << cat << 0;
    QTest::newRow("execute id 0xFFFF") << 0 << 0xFFFF;
    QTest::newRow("negative id") << 0 << -1;
    // Category 30 holds three records, so id 3 is the first one outside it.
    QTest::newRow("id past directory") << 30 << 3;
}

void TestParameterTable::outsideTheTable()
{
    QFETCH(int, category);
    QFETCH(int, id);

    const ParameterAttrib &r = PsGetParameterAttrib(category, id);
    QVERIFY(isZero(r));
    QCOMPARE(&r, &PsGetParameterAttrib(1, 0));
}

void TestParameterTable::widthsFitTheCodec()
{
    // This sweeps 128 categories by 256 ids, both hits and misses, so that every width fits a
    // quint32 and every flag is 0 or 1.
    for (int cat = 0; cat < 128; ++cat) {
        for (int id = 0; id < 256; ++id) {
            const ParameterAttrib &r = PsGetParameterAttrib(cat, id);
            QVERIFY(r.bitWidth <= 32);
            QVERIFY(r.readable <= 1 && r.writable <= 1);
        }
    }
}

QTEST_GUILESS_MAIN(TestParameterTable)
#include "tst_parametertable.moc"
