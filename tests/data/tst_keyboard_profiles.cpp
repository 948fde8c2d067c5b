// Keyboard profiles: their tables, lookups, limits, backup steps and the current keyboard.
#include "app/Resources.h"
#include "data/AllDataCategory.h"
#include "data/DataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/DspDataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/MusicPresetDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/PhraseSetDataCategory.h"
#include "data/Profile01Info.h"
#include "data/Profile02Info.h"
#include "data/Profile03Info.h"
#include "data/Profile04Info.h"
#include "data/Profile05Info.h"
#include "data/Profile06Info.h"
#include "data/Profile07Info.h"
#include "data/Profile08Info.h"
#include "data/Profile09Info.h"
#include "data/Profile10Info.h"
#include "data/Profile11Info.h"
#include "data/Profile12Info.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "data/Profile15Info.h"
#include "data/Profile16Info.h"
#include "data/Profile17Info.h"
#include "data/Profile18Info.h"
#include "data/Profile19Info.h"
#include "data/ProfileDefaultInfo.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ScaleDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"

#include <QCoreApplication>
#include <QtTest>

using namespace qel::vkpr::data;

// Registers both pointer types for the test columns. ChangedBytes maps a byte offset to the value
// expected there instead of the template's byte.
Q_DECLARE_METATYPE(KeyboardInfo *)
Q_DECLARE_METATYPE(DataCategory *)
using ChangedBytes = QMap<int, int>;

namespace {

// Builds a list of n copies of size. An n of zero or less gives an empty list.
QList<int> times(int size, int n)
{
    QList<int> l;
    for (int i = 0; i < n; ++i)
        l << size;
    return l;
}

QList<int> currentBackup()
{
    // Gives 56 sizes: one of 167932, fifty of 65532, then 131068, 65532, 8188, 65532 and 8188.
    // They total 3723040 bytes, which the progress steps below are scaled against.
    return QList<int>{167932} + times(65532, 50) + QList<int>{131068, 65532, 8188, 65532, 8188};
}

// One profile's category list written as "NAME first/count/number/version/listed; ..." so that
// a row of the table reads like the documented layout.
QString describeAreas(const KeyboardInfo *profile)
{
    // Each entry lists its fields in a fixed order: upper name, first index, count, first number,
    // format version, and y or n for listed.
    QStringList parts;
    for (const CategoryAreas &a : profile->categoryAreas()) {
        parts << QStringLiteral("%1 %2/%3/%4/%5/%6")
                     .arg(a.category->upperName())
                     .arg(a.firstIndex)
                     .arg(a.count)
                     .arg(a.firstNumber)
                     .arg(a.formatVersion)
                     .arg(a.listed ? "y" : "n");
    }
    return parts.join("; ");
}

// Holds 57 values, one more than the 56 sizes of currentBackup. Each value matches the running
// total of sizes as a share of 70, rounded: 167932 of 3723040 gives 3.16, so 3. The last two are
// both 70 because 3714852 of 3723040 already gives 69.85.
const QList<int> currentSteps = {0, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 17, 18, 19, 20, 22, 23, 24,
                                 25, 27, 28, 29, 30, 31, 33, 34, 35, 36, 38, 39, 40, 41, 43, 44, 45, 46, 48,
                                 49, 50, 51, 52, 54, 55, 56, 57, 59, 60, 61, 62, 64, 65, 67, 68, 69, 70, 70};

// Registration is unlisted while its bank is listed. All version fields are 0 on this platform.
const char *const platform1Areas = "RHYTHM 0/10/1/0/y; SONG 0/10/1/0/y; MULTITRACKRECSONG 0/5/1/0/y; "
                                   "LESSONRECSONG 0/1/1/0/y; REGISTRATION 0/32/1/0/n; REGISTRATION BANK 0/8/1/0/y";
// Differs from the third platform only in the rhythm count, 50 instead of 100.
const char *const platform2Areas = "TONE 0/100/1/0/y; RHYTHM 0/50/1/0/y; MULTITRACKRECSONG 0/10/1/1/y; "
                                   "REGISTRATION 0/128/1/1/n; REGISTRATION BANK 0/16/1/1/y; PHRASE 0/100/1/0/n; "
                                   "PHRASESET 0/25/1/0/y";
const char *const platform3Areas = "TONE 0/100/1/0/y; RHYTHM 0/100/1/0/y; MULTITRACKRECSONG 0/10/1/1/y; "
                                   "REGISTRATION 0/128/1/1/n; REGISTRATION BANK 0/16/1/1/y; PHRASE 0/100/1/0/n; "
                                   "PHRASESET 0/25/1/0/y";

// The placeholders appear out of order in the text, but each arg() fills the lowest remaining
// number. So seq, all and reg land in %1, %2 and %3 wherever those sit. DSP areas start at index 0
// but are numbered from 101.
QString lumenC1Areas(int seq, int all, int reg)
{
    return QStringLiteral("TONE 0/10/1/0/y; DSP 0/100/101/0/y; RHYTHM 0/10/1/0/y; SEQUENCER 0/5/1/%1/y; "
                          "MUSICPRESET 0/50/1/0/y; REGISTRATION 0/1/1/%3/y; ALL 0/1/1/%2/n")
        .arg(seq).arg(all).arg(reg);
}

// Adds 50 drawbar areas at indices 100 to 149, numbered from 51, behind the 100 tones. The fourth
// argument sets the drawbar format version.
QString lumenC2Areas(int seq, int all, int reg, int drawbar)
{
    return QStringLiteral("TONE 0/100/1/0/y; DRAWBAR 100/50/51/%4/y; DSP 0/100/101/0/y; RHYTHM 0/100/1/0/y; "
                          "SEQUENCER 0/5/1/%1/y; MUSICPRESET 0/100/1/0/y; REGISTRATION 0/1/1/%3/y; ALL 0/1/1/%2/n")
        .arg(seq).arg(all).arg(reg).arg(drawbar);
}

// The only layout with a scale area. Every format version here is fixed at 0.
const char *const arvoAreas = "TONE 0/100/1/0/y; DSP 0/100/101/0/y; RHYTHM 0/100/1/0/y; SCALE 0/1/1/0/y; "
                              "SEQUENCER 0/5/1/0/y; MUSICPRESET 0/100/1/0/y; REGISTRATION 0/1/1/0/y; ALL 0/1/1/0/n";

}

class TestKeyboardProfiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void table_data();
    void table();
    void profileForIdentifier_data();
    void profileForIdentifier();
    void profileForModel_data();
    void profileForModel();
    void compatibility_data();
    void compatibility();
    void maxDataSize_data();
    void maxDataSize();
    void deleteMs_data();
    void deleteMs();
    void areaQueries();
    void capacities();
    void categoryCounts();
    void backupProgressSteps_data();
    void backupProgressSteps();
    void backupDisplayImageNames();
    void emptyAreaData_data();
    void emptyAreaData();
    void emptyAreaDataOfOtherCategories();
    void backupDisplayImages();
    void modelNameForFiles();
    void startProfileSelection();
    void identifiedKeyboardSelection();
    void singletonsAreOwnedByTheApplication();
};

void TestKeyboardProfiles::initTestCase()
{
    // Registers the pointer type at run time as well, in addition to the compile-time declaration
    // above.
    qRegisterMetaType<KeyboardInfo *>();
    qel::vkpr::etc::initResources();
}

void TestKeyboardProfiles::table_data()
{
    QTest::addColumn<KeyboardInfo *>("profile");
    QTest::addColumn<QString>("modelName");
    QTest::addColumn<QString>("seriesCode");
    QTest::addColumn<QList<int>>("backupAreaSizes");
    // The comments on these columns give the order of the values inside each list. The table slot
    // builds its lists from the profile's getters in that same order.
    QTest::addColumn<QList<int>>("memories");     // sequencer, music preset
    QTest::addColumn<QList<int>>("deleteTimes");  // sequencer, music preset, rhythm
    QTest::addColumn<QList<int>>("maxSizes");     // song, multi track, lesson, tone, phrase
    QTest::addColumn<QList<bool>>("switches");    // tone kind 1, music preset send, EXI, sequencer flag
    QTest::addColumn<QList<int>>("groupSizes");   // registrations per bank, phrases per set
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QString>("areas");

    // A 0 means the profile sets no limit. Only the wide variant gives tone and phrase limits, 512
    // and 16383.
    const QList<int> currentMax = {327680, 327680, 327680, 0, 0};
    const QList<int> wideMax = {327680, 327680, 327680, 512, 16383};
    const QList<int> noMax = {0, 0, 0, 0, 0};
    const QStringList plain = {":/images/kbdbig.png", ":/images/keyboard.png"};
    const QStringList high = {":/images/kbdbig074high.png", ":/images/keyboard074high.png"};
    // Gives 11 sizes: seven of 65532, three of 8188 and a final 0.
    const QList<int> c1Backup = times(65532, 7) + times(8188, 3) + QList<int>{0};
    QList<int> c2Backup = currentBackup();
    // The 0 replaces the last 8188, leaving 56 sizes whose final area is empty.
    c2Backup.last() = 0;
    const QList<int> e1Backup = {65532, 131068, 131068, 131068, 65532, 131068};
    // Gives 28 sizes: one of 167932 followed by 27 of 131068.
    const QList<int> e2Backup = QList<int>{167932} + times(131068, 27);

    auto row = [](const char *name, KeyboardInfo *p, const char *model, const char *series, const QList<int> &backup,
                  const QList<int> &memories, const QList<int> &deletes, const QList<int> &max,
                  const QList<bool> &switches, const QList<int> &groups, const QStringList &images,
                  const QString &areas) {
        QTest::newRow(name) << p << QString(model) << QString(series) << backup << memories << deletes << max
                            << switches << groups << images << areas;
    };
    // Holds sequencer and music preset memory sizes. The sequencer value also fixes
    // maxSequencerSize through the check in table().
    const QList<int> bigMem = {167932, 131068};
    const QList<int> smallMem = {65532, 65532};
    const QList<int> currentDeletes = {2500, 1600, 800};

    // Profiles 18 and 19 must give the same answers as 13 except for the model string. Profile
    // 19's string is upper case and padded with a space to eight characters.
    row("13 platform 1", Profile13Info::instance(), "Ferro-A1", "700", currentBackup(), bigMem, currentDeletes,
        currentMax, {true, false, false, true}, {4, 0}, plain, platform1Areas);
    row("18 Ferro-A2", Profile18Info::instance(), "Ferro-A2", "700", currentBackup(), bigMem, currentDeletes,
        currentMax, {true, false, false, true}, {4, 0}, plain, platform1Areas);
    row("19 FERROA3", Profile19Info::instance(), "FERROA3 ", "700", currentBackup(), bigMem, currentDeletes,
        currentMax, {true, false, false, true}, {4, 0}, plain, platform1Areas);
    row("14 platform 2", Profile14Info::instance(), "Ferro-B1", "700", currentBackup(), bigMem, currentDeletes,
        wideMax, {true, false, false, true}, {8, 4}, plain, platform2Areas);
    row("15 Ferro-B3", Profile15Info::instance(), "Ferro-B3", "700", currentBackup(), bigMem, currentDeletes,
        wideMax, {true, false, false, true}, {8, 4}, plain, platform2Areas);
    row("16 platform 3", Profile16Info::instance(), "Ferro-B2", "700", currentBackup(), bigMem, currentDeletes,
        wideMax, {true, false, false, true}, {8, 4}, plain, platform3Areas);
    row("17 Ferro-B4", Profile17Info::instance(), "Ferro-B4", "700", currentBackup(), bigMem, currentDeletes,
        wideMax, {true, false, false, true}, {8, 4}, plain, platform3Areas);
    // The fallback profile holds one area each of rhythm, multi track rec song and registration
    // bank, and otherwise matches the first platform.
    row("fallback", ProfileDefaultInfo::instance(), "PLATDEF ", "700", currentBackup(), bigMem, currentDeletes,
        currentMax, {true, false, false, true}, {4, 0}, plain,
        "RHYTHM 0/1/1/0/y; MULTITRACKRECSONG 0/1/1/0/y; REGISTRATION BANK 0/1/1/0/y");

    // The older profiles have series code 000 and no size limits at all. Profiles 01 and 04 are
    // the only ones using the music preset bulk send.
    row("01", Profile01Info::instance(), "Lumen-C1", "000", c1Backup, smallMem, {800, 800, 800}, noMax,
        {false, true, false, true}, {0, 0}, plain, lumenC1Areas(0, 0, 0));
    row("04", Profile04Info::instance(), "Solan-F1", "000", c1Backup, smallMem, {800, 800, 800}, noMax,
        {false, true, false, true}, {0, 0}, plain, lumenC1Areas(0, 0, 0));
    row("02", Profile02Info::instance(), "Lumen-C2", "000", c2Backup, bigMem, currentDeletes, noMax,
        {true, false, false, true}, {0, 0}, plain, lumenC2Areas(0, 0, 0, 0));
    row("05", Profile05Info::instance(), "Solan-F2", "000", c2Backup, bigMem, currentDeletes, noMax,
        {true, false, false, true}, {0, 0}, plain, lumenC2Areas(0, 0, 0, 0));
    row("03", Profile03Info::instance(), "Arvo-H1 ", "000", currentBackup(), bigMem, currentDeletes, noMax,
        {true, false, false, true}, {0, 0}, plain, arvoAreas);
    row("06", Profile06Info::instance(), "Arvo-H2 ", "000", currentBackup(), bigMem, currentDeletes, noMax,
        {true, false, false, true}, {0, 0}, plain, arvoAreas);
    // Profile 07 is the only profile whose sequencer send flag is false. It and profiles 08 to 12
    // use the high-resolution keyboard images.
    row("07", Profile07Info::instance(), "Lumen-E1", "000", e1Backup, smallMem, {1000, 1000, 1000}, noMax,
        {false, false, true, false}, {0, 0}, high, lumenC1Areas(1, 1, 1));
    row("08", Profile08Info::instance(), "Lumen-D1", "000", e1Backup, smallMem, {1000, 1000, 1000}, noMax,
        {false, false, true, true}, {0, 0}, high, lumenC1Areas(1, 3, 3));
    row("11", Profile11Info::instance(), "Solan-G1", "000", e1Backup, smallMem, {1000, 1000, 1000}, noMax,
        {false, false, true, true}, {0, 0}, high, lumenC1Areas(1, 3, 3));
    row("09", Profile09Info::instance(), "Lumen-E2", "000", e2Backup, bigMem, {2000, 1000, 1000}, noMax,
        {true, false, true, true}, {0, 0}, high, lumenC2Areas(1, 2, 2, 1));
    row("10", Profile10Info::instance(), "Lumen-D2", "000", e2Backup, bigMem, {2000, 1000, 1000}, noMax,
        {true, false, true, true}, {0, 0}, high, lumenC2Areas(1, 4, 4, 1));
    row("12", Profile12Info::instance(), "Solan-G2", "000", e2Backup, bigMem, {2000, 1000, 1000}, noMax,
        {true, false, true, true}, {0, 0}, high, lumenC2Areas(1, 4, 4, 1));
}

void TestKeyboardProfiles::table()
{
    QFETCH(KeyboardInfo *, profile);
    QFETCH(QList<int>, memories);
    QFETCH(QList<int>, deleteTimes);
    QFETCH(QList<int>, maxSizes);
    QFETCH(QList<bool>, switches);
    QFETCH(QList<int>, groupSizes);
    QFETCH(QStringList, images);
    QVERIFY(profile);
    QTEST(profile->modelName(), "modelName");
    QTEST(profile->seriesCode(), "seriesCode");
    // Every profile must answer 0 here, so the value has no column.
    QCOMPARE(profile->reservedValue(), 0);
    QTEST(profile->backupAreaSizes(), "backupAreaSizes");
    QCOMPARE((QList<int>{profile->sequencerMemorySize(), profile->musicPresetMemorySize()}), memories);
    QCOMPARE((QList<int>{profile->sequencerDeleteMs(), profile->musicPresetDeleteMs(), profile->rhythmDeleteMs()}),
             deleteTimes);
    QCOMPARE((QList<int>{profile->maxSongSize(), profile->maxMultiTrackRecSongSize(), profile->maxLessonRecSongSize(),
                         profile->maxToneSize(), profile->maxPhraseSize()}),
             maxSizes);
    // maxSequencerSize is always sequencer memory minus 3292. For example, 167932 gives 164640 and
    // 65532 gives 62240.
    QCOMPARE(profile->maxSequencerSize(), memories[0] - 3292);
    QCOMPARE((QList<bool>{profile->acceptsToneKind1(), profile->usesMusicPresetBulkSend(), profile->endsBulkWithExi(),
                          profile->sequencerSendFlag()}),
             switches);
    // Every profile refreshes group members, so there is no column for it.
    QVERIFY(profile->refreshesGroupMembers());
    QCOMPARE((QList<int>{profile->registrationsPerBank(), profile->phrasesPerSet()}), groupSizes);
    QCOMPARE((QStringList{profile->largeImage(), profile->smallImage()}), images);
    // The whole area layout is compared as one string, so a difference anywhere shows in a single
    // failure message.
    QTEST(describeAreas(profile), "areas");
}

void TestKeyboardProfiles::profileForIdentifier_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<KeyboardInfo *>("expected");
    // The normalised column is what the identifier variable must hold after the lookup, because
    // the lookup rewrites its argument.
    QTest::addColumn<QString>("normalised");

    QTest::newRow("platform 1") << "VK7-1" << (KeyboardInfo *)Profile13Info::instance() << "VK7-1";
    QTest::newRow("platform 2") << "VK7-2-1" << (KeyboardInfo *)Profile14Info::instance() << "VK7-2-1";
    QTest::newRow("platform 3") << "VK7-2-2" << (KeyboardInfo *)Profile16Info::instance() << "VK7-2-2";
    QTest::newRow("trailing space") << "VK7-1 " << (KeyboardInfo *)Profile13Info::instance() << "VK7-1";
    // fromLatin1 with an explicit length keeps the embedded NULs that a plain C string would stop
    // at.
    QTest::newRow("trailing NULs") << QString::fromLatin1("VK7-1\0\0", 7) << (KeyboardInfo *)Profile13Info::instance()
                                   << "VK7-1";
    QTest::newRow("space between name and NULs") << QString::fromLatin1(" VK7-2-1 \0\0", 11)
                                     << (KeyboardInfo *)Profile14Info::instance() << "VK7-2-1";
    // NULs are removed even inside the string, joining the two halves into a known identifier.
    // Only surrounding spaces are trimmed, and the inner-space row keeps its space.
    QTest::newRow("inner NUL removed") << QString::fromLatin1("VK7-2\0-2", 8)
                                       << (KeyboardInfo *)Profile16Info::instance() << "VK7-2-2";
    // Matching is exact and case sensitive after normalising. A prefix, a longer form or a model
    // name finds nothing.
    QTest::newRow("lower case") << "vk7-1" << (KeyboardInfo *)nullptr << "vk7-1";
    QTest::newRow("prefix only") << "VK7-2" << (KeyboardInfo *)nullptr << "VK7-2";
    QTest::newRow("longer") << "VK7-11" << (KeyboardInfo *)nullptr << "VK7-11";
    QTest::newRow("inner space kept") << "VK7 -1" << (KeyboardInfo *)nullptr << "VK7 -1";
    QTest::newRow("empty") << "" << (KeyboardInfo *)nullptr << "";
    QTest::newRow("model name is no identifier") << "Ferro-A1" << (KeyboardInfo *)nullptr << "Ferro-A1";
}

void TestKeyboardProfiles::profileForIdentifier()
{
    QFETCH(QString, identifier);
    QTEST(KeyboardInfo::profileForIdentifier(identifier), "expected");
    // The second check runs after the lookup and confirms that the argument itself was stripped,
    // including for identifiers that match nothing.
    QTEST(identifier, "normalised");
}

void TestKeyboardProfiles::profileForModel_data()
{
    // Model variants map to their platform's profile object, not to their own singleton. All three
    // first-platform names give Profile13. Padding and a trailing NUL are accepted. Case changes,
    // a bare family name, older families, the fallback's name and identifiers give null.
    QTest::addColumn<QString>("model");
    QTest::addColumn<KeyboardInfo *>("expected");

    KeyboardInfo *p1 = Profile13Info::instance();
    KeyboardInfo *p2 = Profile14Info::instance();
    KeyboardInfo *p3 = Profile16Info::instance();
    QTest::newRow("Ferro-A1") << "Ferro-A1" << p1;
    QTest::newRow("Ferro-A2") << "Ferro-A2" << p1;
    QTest::newRow("Ferro-A3") << "Ferro-A3" << p1;
    QTest::newRow("FERROA3 padded") << "FERROA3 " << p1;
    QTest::newRow("Ferro-B1") << "Ferro-B1" << p2;
    QTest::newRow("Ferro-B3") << "Ferro-B3" << p2;
    QTest::newRow("Ferro-B2") << "Ferro-B2" << p3;
    QTest::newRow("Ferro-B4 with NUL") << QString::fromLatin1("Ferro-B4\0", 9) << p3;
    QTest::newRow("lower case") << "ferro-a1" << (KeyboardInfo *)nullptr;
    QTest::newRow("family only") << "Ferro" << (KeyboardInfo *)nullptr;
    QTest::newRow("earlier family") << "Lumen-C1" << (KeyboardInfo *)nullptr;
    QTest::newRow("fallback name") << "PLATDEF" << (KeyboardInfo *)nullptr;
    QTest::newRow("identifier is no model") << "VK7-1" << (KeyboardInfo *)nullptr;
}

void TestKeyboardProfiles::profileForModel()
{
    QFETCH(QString, model);
    QTEST(KeyboardInfo::profileForModel(model), "expected");
}

void TestKeyboardProfiles::compatibility_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("compatible");

    QTest::newRow("same name") << "Ferro-A1" << "Ferro-A1" << true;
    QTest::newRow("same platform 2") << "Ferro-B1" << "Ferro-B3" << true;
    QTest::newRow("same platform 1, padded") << "Ferro-A3" << "FERROA3 " << true;
    QTest::newRow("same platform 3") << "Ferro-B4" << "Ferro-B2" << true;
    QTest::newRow("platforms 1 and 2") << "Ferro-A1" << "Ferro-B1" << false;
    QTest::newRow("platforms 2 and 3") << "Ferro-B1" << "Ferro-B2" << false;
    // Equal strings are not enough: a model that maps to no profile is not compatible even with
    // itself.
    QTest::newRow("unknown with itself") << "Ferro-Z9" << "Ferro-Z9" << false;
    QTest::newRow("unknown first") << "Lumen-C1" << "Ferro-A1" << false;
    QTest::newRow("unknown second") << "Ferro-A1" << "" << false;
}

void TestKeyboardProfiles::compatibility()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    // Unlike the identifier lookup, this check must not rewrite its arguments, so a copy is kept
    // for comparison.
    const QString keptA = a;
    QTEST(KeyboardInfo::modelsCompatible(a, b), "compatible");
    // Compatibility must be symmetric, so each row is checked in both orders.
    QTEST(KeyboardInfo::modelsCompatible(b, a), "compatible");
    QCOMPARE(a, keptA);
}

void TestKeyboardProfiles::maxDataSize_data()
{
    QTest::addColumn<KeyboardInfo *>("profile");
    QTest::addColumn<DataCategory *>("category");
    QTest::addColumn<int>("expected");

    KeyboardInfo *p1 = Profile13Info::instance();
    KeyboardInfo *p2 = Profile14Info::instance();
    KeyboardInfo *c1 = Profile01Info::instance();
    // Rhythm's 65536 and music preset's 8200 come from no table column. The sequencer follows
    // memory minus 3292: 167932 gives 164640 on Profile13 and 65532 gives 62240 on Profile01.
    QTest::newRow("rhythm") << p1 << (DataCategory *)RhythmDataCategory::instance() << 65536;
    QTest::newRow("music preset") << p1 << (DataCategory *)MusicPresetDataCategory::instance() << 8200;
    QTest::newRow("sequencer p1") << p1 << (DataCategory *)SequencerDataCategory::instance() << 167932 - 3292;
    QTest::newRow("sequencer C1") << c1 << (DataCategory *)SequencerDataCategory::instance() << 65532 - 3292;
    QTest::newRow("song") << p1 << (DataCategory *)SongDataCategory::instance() << 327680;
    QTest::newRow("multi track") << p2 << (DataCategory *)UserRecSongDataCategory::instance() << 327680;
    QTest::newRow("lesson") << p1 << (DataCategory *)LessonRecSongDataCategory::instance() << 327680;
    QTest::newRow("tone p2") << p2 << (DataCategory *)ToneDataCategory::instance() << 512;
    // A 0 means the profile sets no limit for a category it has a size rule for. Categories
    // without a size rule, and null, give -1 instead.
    QTest::newRow("tone p1: no limit") << p1 << (DataCategory *)ToneDataCategory::instance() << 0;
    QTest::newRow("phrase p2") << p2 << (DataCategory *)PhraseDataCategory::instance() << 16383;
    QTest::newRow("song C1: no limit") << c1 << (DataCategory *)SongDataCategory::instance() << 0;
    QTest::newRow("phrase set: none") << p2 << (DataCategory *)PhraseSetDataCategory::instance() << -1;
    QTest::newRow("registration: none") << p2 << (DataCategory *)RegistrationDataCategory::instance() << -1;
    QTest::newRow("drawbar: none") << p2 << (DataCategory *)DrawbarDataCategory::instance() << -1;
    QTest::newRow("all: none") << p1 << (DataCategory *)AllDataCategory::instance() << -1;
    QTest::newRow("null") << p1 << (DataCategory *)nullptr << -1;
}

void TestKeyboardProfiles::maxDataSize()
{
    QFETCH(KeyboardInfo *, profile);
    QFETCH(DataCategory *, category);
    QTEST(profile->maxDataSize(category), "expected");
}

void TestKeyboardProfiles::deleteMs_data()
{
    QTest::addColumn<KeyboardInfo *>("profile");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<int>("expected");

    // The lookup is keyed by protocol number: 30 for rhythm, 33 for sequencer and 39 for music
    // preset. Any other number, including -1, gives 0.
    KeyboardInfo *p1 = Profile13Info::instance();
    KeyboardInfo *e2 = Profile09Info::instance();
    QTest::newRow("rhythm") << p1 << 30 << 800;
    QTest::newRow("sequencer") << p1 << 33 << 2500;
    QTest::newRow("music preset") << p1 << 39 << 1600;
    QTest::newRow("sequencer E2") << e2 << 33 << 2000;
    QTest::newRow("rhythm E2") << e2 << 30 << 1000;
    QTest::newRow("song") << p1 << 36 << 0;
    QTest::newRow("all") << p1 << 31 << 0;
    QTest::newRow("unknown") << p1 << -1 << 0;
}

void TestKeyboardProfiles::deleteMs()
{
    QFETCH(KeyboardInfo *, profile);
    QFETCH(int, categoryId);
    QTEST(profile->deleteMs(categoryId), "expected");
}

void TestKeyboardProfiles::areaQueries()
{
    const KeyboardInfo *p1 = Profile13Info::instance();
    RhythmDataCategory *rhythm = RhythmDataCategory::instance();
    // The Profile13 rhythm row reads 0/10/1, so there are ten areas at indices 0 to 9, numbered
    // from 1.
    QCOMPARE(p1->areaCount(rhythm), 10);
    QCOMPARE(p1->firstAreaIndex(rhythm), 0);
    QCOMPARE(p1->lastAreaIndex(rhythm), 9);
    QCOMPARE(p1->firstAreaNumber(rhythm), 1);
    // An area number is the first number plus the index minus the first index: 1 + 9 - 0 gives 10.
    QCOMPARE(p1->areaNumber(rhythm, 9), 10);
    QVERIFY(p1->holds(rhythm));

    // A category the profile lacks reads as no areas at all.
    ToneDataCategory *tone = ToneDataCategory::instance();
    QVERIFY(!p1->holds(tone));
    QCOMPARE(p1->areaCount(tone), 0);
    // An absent category counts as zero areas. Its last index is first 0 plus count 0 minus 1,
    // which gives -1, and its format version reads 0.
    QCOMPARE(p1->lastAreaIndex(tone), -1);
    QCOMPARE(p1->formatVersion(tone), 0);
    QCOMPARE(p1->areaCount(nullptr), 0);

    // Drawbar organ areas sit behind the tones but are numbered from 51.
    const KeyboardInfo *c2 = Profile02Info::instance();
    DrawbarDataCategory *drawbar = DrawbarDataCategory::instance();
    // 50 drawbar areas from index 100 end at 149. Index 100 gives 51 + 100 - 100 = 51, and DSP
    // index 0 gives 101 + 0 - 0 = 101.
    QCOMPARE(c2->firstAreaIndex(drawbar), 100);
    QCOMPARE(c2->lastAreaIndex(drawbar), 149);
    QCOMPARE(c2->areaNumber(drawbar, 100), 51);
    QCOMPARE(c2->areaNumber(DspDataCategory::instance(), 0), 101);

    // Member and group categories sharing a number are kept apart.
    const KeyboardInfo *p2 = Profile14Info::instance();
    QCOMPARE(p2->areaCount(RegistrationDataCategory::instance()), 128);
    QCOMPARE(p2->areaCount(RegistrationBankDataCategory::instance()), 16);
    // The group sizes must agree with the member counts: 16 banks × 8 = 128 registrations, 25 sets
    // × 4 = 100 phrases, and on Profile13, 8 banks × 4 = 32.
    QCOMPARE(p2->areaCount(RegistrationBankDataCategory::instance()) * p2->registrationsPerBank(), 128);
    QCOMPARE(p2->areaCount(PhraseSetDataCategory::instance()) * p2->phrasesPerSet(), 100);
    QCOMPARE(Profile13Info::instance()->areaCount(RegistrationBankDataCategory::instance())
                 * Profile13Info::instance()->registrationsPerBank(),
             32);
}

void TestKeyboardProfiles::capacities()
{
    // No Music Preset / Song Sequencer areas: only the terminating entry and the empty preset count.
    const KeyboardInfo *p1 = Profile13Info::instance();
    // Profile13 holds neither category. Music preset gives 131068 - 4 - 43 = 131021 and sequencer
    // gives 167932 - 4 = 167928. The 43 equals the music preset empty area size.
    QCOMPARE(p1->musicPresetCapacity(), 131068 - 4 - 43);
    QCOMPARE(p1->sequencerCapacity(), 167932 - 4);
    const KeyboardInfo *c1 = Profile01Info::instance();
    // Profile01 has 50 music preset areas, so 51 entries of 4: 65532 - 204 - 43 = 65285. Its 5
    // sequencer areas make six entries: 65532 - 24 = 65508.
    QCOMPARE(c1->musicPresetCapacity(), 65532 - 4 * 51 - 43);
    QCOMPARE(c1->sequencerCapacity(), 65532 - 4 * 6);
}

void TestKeyboardProfiles::categoryCounts()
{
    using Count = QPair<QString, int>;
    // The pairs follow the profile's category order and include unlisted categories such as
    // registration.
    const QList<Count> expected = {Count("TONE", 100), Count("RHYTHM", 100), Count("MULTITRACKRECSONG", 10),
                                   Count("REGISTRATION", 128), Count("REGISTRATION BANK", 16), Count("PHRASE", 100),
                                   Count("PHRASESET", 25)};
    QCOMPARE(Profile16Info::instance()->categoryCounts(), expected);
}

void TestKeyboardProfiles::backupProgressSteps_data()
{
    QTest::addColumn<KeyboardInfo *>("profile");
    QTest::addColumn<QList<int>>("steps");

    QTest::newRow("platform 1") << (KeyboardInfo *)Profile13Info::instance() << currentSteps;
    QTest::newRow("platform 2") << (KeyboardInfo *)Profile14Info::instance() << currentSteps;
    QTest::newRow("platform 3") << (KeyboardInfo *)Profile16Info::instance() << currentSteps;
    // The three platforms and the fallback share one backup layout, so all four give the same
    // steps.
    QTest::newRow("fallback") << (KeyboardInfo *)ProfileDefaultInfo::instance() << currentSteps;
    // Values just below a whole step (6.9998, 20.9999) must round up, not truncate.
    QTest::newRow("Lumen-E1") << (KeyboardInfo *)Profile07Info::instance() << QList<int>{0, 7, 21, 35, 49, 56, 70};
}

void TestKeyboardProfiles::backupProgressSteps()
{
    QFETCH(KeyboardInfo *, profile);
    QFETCH(QList<int>, steps);
    QCOMPARE(profile->backupProgressSteps(), steps);
    // There is one more step than there are backup areas, because the list starts at 0 before the
    // first area.
    QCOMPARE(profile->backupProgressSteps().size(), profile->backupAreaSizes().size() + 1);
}

void TestKeyboardProfiles::backupDisplayImageNames()
{
    // There is one name per progress step, and each name takes its number from the step. The
    // second name ends in 3, the second entry of the steps list. true asks for backup names and
    // false for restore names.
    const QStringList save = Profile13Info::instance()->backupDisplayImageNames(true);
    QCOMPARE(save.size(), 57);
    QCOMPARE(save.first(), QString(":/lcd/all_save_0.lcd"));
    QCOMPARE(save[1], QString(":/lcd/all_save_3.lcd"));
    QCOMPARE(save.last(), QString(":/lcd/all_save_70.lcd"));
    const QStringList load = Profile14Info::instance()->backupDisplayImageNames(false);
    QCOMPARE(load.size(), 57);
    QCOMPARE(load[2], QString(":/lcd/all_load_4.lcd"));
}

void TestKeyboardProfiles::emptyAreaData_data()
{
    QTest::addColumn<KeyboardInfo *>("profile");
    QTest::addColumn<int>("categoryId");
    QTest::addColumn<int>("areaIndex");
    QTest::addColumn<QString>("resource");
    QTest::addColumn<ChangedBytes>("changed"); // offset -> byte that differs from the template

    const QString cms = ":/empty_data/empty_cms.dat";
    KeyboardInfo *p1 = Profile13Info::instance();
    // Byte 20 holds the area number as the digit '1' plus the index, so area 2 gives '3'. Byte 30
    // stays 0 on Profile13.
    QTest::newRow("sequencer area 2") << p1 << 33 << 2 << cms << ChangedBytes{{20, '3'}, {30, 0}};
    QTest::newRow("sequencer area 0") << p1 << 33 << 0 << cms << ChangedBytes{{20, '1'}, {30, 0}};
    // Only the low 8 bits of the digit survive.
    QTest::newRow("sequencer area 255") << p1 << 33 << 255 << cms << ChangedBytes{{20, ('1' + 255) & 0xFF}, {30, 0}};
    // Profiles 07, 08 and 09 put 2 at byte 30. Profiles 10 and 12 also put 6 at byte 357.
    QTest::newRow("Lumen-E1 sequencer") << (KeyboardInfo *)Profile07Info::instance() << 33 << 1 << cms
                                        << ChangedBytes{{20, '2'}, {30, 2}};
    QTest::newRow("Lumen-D1 via E1") << (KeyboardInfo *)Profile08Info::instance() << 33 << 1 << cms
                                     << ChangedBytes{{20, '2'}, {30, 2}};
    QTest::newRow("Lumen-E2 via E1") << (KeyboardInfo *)Profile09Info::instance() << 33 << 4 << cms
                                     << ChangedBytes{{20, '5'}, {30, 2}};
    QTest::newRow("Lumen-D2") << (KeyboardInfo *)Profile10Info::instance() << 33 << 0 << cms
                              << ChangedBytes{{20, '1'}, {30, 2}, {357, 6}};
    QTest::newRow("Solan-G2 as D2") << (KeyboardInfo *)Profile12Info::instance() << 33 << 0 << cms
                                    << ChangedBytes{{20, '1'}, {30, 2}, {357, 6}};
    // The music preset and rhythm templates come back unchanged, whatever the area index.
    QTest::newRow("music preset") << p1 << 39 << 5 << ":/empty_data/empty_mps.dat" << ChangedBytes{};
    QTest::newRow("rhythm") << p1 << 30 << 7 << ":/empty_data/empty_ac7.dat" << ChangedBytes{};
    QTest::newRow("Lumen-D2 rhythm") << (KeyboardInfo *)Profile10Info::instance() << 30 << 0
                                     << ":/empty_data/empty_ac7.dat" << ChangedBytes{};
}

void TestKeyboardProfiles::emptyAreaData()
{
    QFETCH(KeyboardInfo *, profile);
    QFETCH(int, categoryId);
    QFETCH(int, areaIndex);
    QFETCH(QString, resource);
    QFETCH(ChangedBytes, changed);

    QFile file(resource);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(resource));
    QByteArray expected = file.readAll();
    // The template sizes are pinned. 817 and 43 equal the empty area sizes of the sequencer and
    // music preset categories.
    const QMap<QString, int> sizes = {{":/empty_data/empty_cms.dat", 817}, {":/empty_data/empty_mps.dat", 43},
                                      {":/empty_data/empty_ac7.dat", 116}};
    QCOMPARE(expected.size(), sizes.value(resource));
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        expected[it.key()] = char(it.value());

    const QByteArray data = profile->emptyAreaData(categoryId, areaIndex);
    QCOMPARE(data.size(), expected.size());
    // Comparing in hex gives a readable byte-by-byte difference when the test fails.
    QCOMPARE(data.toHex(), expected.toHex());
}

void TestKeyboardProfiles::emptyAreaDataOfOtherCategories()
{
    // Song (36), registration (45) and tone (3) give empty data, even though each of these
    // profiles holds that category.
    QVERIFY(Profile13Info::instance()->emptyAreaData(36, 0).isEmpty());
    QVERIFY(Profile13Info::instance()->emptyAreaData(45, 3).isEmpty());
    QVERIFY(Profile10Info::instance()->emptyAreaData(3, 0).isEmpty());
}

void TestKeyboardProfiles::backupDisplayImages()
{
    for (bool save : {true, false}) {
        // Each direction gives 57 images of 280 bytes, one per progress step. true asks for backup
        // images and false for restore images.
        const QList<QByteArray> images = Profile16Info::instance()->backupDisplayImages(save);
        QCOMPARE(images.size(), 57);
        for (const QByteArray &image : images)
            QCOMPARE(image.size(), 280);
        // Backup and restore show different pictures.
        QVERIFY(images.first() != Profile16Info::instance()->backupDisplayImages(!save).first());
    }
}

void TestKeyboardProfiles::modelNameForFiles()
{
    // The upper-case padded form maps to the hyphenated model name. Other names are only trimmed.
    QCOMPARE(KeyboardInfo::modelNameForFiles("FERROA3 "), QString("Ferro-A3"));
    QCOMPARE(KeyboardInfo::modelNameForFiles("Ferro-B1"), QString("Ferro-B1"));
    QCOMPARE(KeyboardInfo::modelNameForFiles(" PLATDEF "), QString("PLATDEF"));
}

void TestKeyboardProfiles::startProfileSelection()
{
    // The current profile, identifier and model name are shared static state. An empty stored
    // identifier selects the fallback profile with default identifier and model values, and the
    // stored model argument has no effect.
    KeyboardInfo::selectStartProfile("Ferro-B2", "");
    QCOMPARE(KeyboardInfo::currentProfile(), (KeyboardInfo *)ProfileDefaultInfo::instance());
    QCOMPARE(KeyboardInfo::currentIdentifier(), QString("VK7-1"));
    QCOMPARE(KeyboardInfo::currentModelName(), QString("Ferro"));

    KeyboardInfo::setCurrentModelName("kept");
    // A known identifier selects its profile and keeps the model name set just before, so the
    // stored model argument does not overwrite it.
    KeyboardInfo::selectStartProfile("Ferro-B3", "VK7-2-1");
    QCOMPARE(KeyboardInfo::currentProfile(), (KeyboardInfo *)Profile14Info::instance());
    QCOMPARE(KeyboardInfo::currentIdentifier(), QString("VK7-2-1"));
    QCOMPARE(KeyboardInfo::currentModelName(), QString("kept"));

    // A stored model that no longer maps leaves no profile until the keyboard is asked.
    KeyboardInfo::selectStartProfile("Ferro-Z9", "VK7-9");
    // The unknown identifier is still stored even though no profile is selected.
    QCOMPARE(KeyboardInfo::currentProfile(), (KeyboardInfo *)nullptr);
    QCOMPARE(KeyboardInfo::currentIdentifier(), QString("VK7-9"));
}

void TestKeyboardProfiles::identifiedKeyboardSelection()
{
    // The current state is reset first, because the previous test leaves a null profile and an
    // unknown identifier behind.
    KeyboardInfo::selectStartProfile("", "");
    // The selection returns the chosen profile and stores the identifier without its NUL and the
    // model name as given.
    QCOMPARE(KeyboardInfo::selectIdentifiedKeyboard(QString::fromLatin1("VK7-2-2\0", 8), "Ferro-B2"),
             (KeyboardInfo *)Profile16Info::instance());
    QCOMPARE(KeyboardInfo::currentProfile(), (KeyboardInfo *)Profile16Info::instance());
    QCOMPARE(KeyboardInfo::currentModelName(), QString("Ferro-B2"));
    QCOMPARE(KeyboardInfo::currentIdentifier(), QString("VK7-2-2"));

    // An unsupported keyboard changes nothing.
    QCOMPARE(KeyboardInfo::selectIdentifiedKeyboard("VK9-1", "Other"), (KeyboardInfo *)nullptr);
    QCOMPARE(KeyboardInfo::currentProfile(), (KeyboardInfo *)Profile16Info::instance());
    QCOMPARE(KeyboardInfo::currentModelName(), QString("Ferro-B2"));
    QCOMPARE(KeyboardInfo::currentIdentifier(), QString("VK7-2-2"));
}

void TestKeyboardProfiles::singletonsAreOwnedByTheApplication()
{
    // Repeated calls return one object, whose parent is the application object.
    QCOMPARE(Profile13Info::instance(), Profile13Info::instance());
    QCOMPARE(Profile13Info::instance()->parent(), static_cast<QObject *>(qApp));
    // Model variants are objects of their own even where their answers equal the platform's.
    QVERIFY(static_cast<KeyboardInfo *>(Profile18Info::instance()) != Profile13Info::instance());
    QVERIFY(static_cast<KeyboardInfo *>(Profile04Info::instance()) != Profile01Info::instance());
    // inherits() takes the fully qualified class name. Profile04 derives from Profile01 and
    // Profile12 from Profile10, but Profile18 does not derive from Profile13.
    QVERIFY(Profile04Info::instance()->inherits("qel::vkpr::data::Profile01Info"));
    QVERIFY(Profile12Info::instance()->inherits("qel::vkpr::data::Profile10Info"));
    QVERIFY(!Profile18Info::instance()->inherits("qel::vkpr::data::Profile13Info"));
}

QTEST_GUILESS_MAIN(TestKeyboardProfiles)
#include "tst_keyboard_profiles.moc"
