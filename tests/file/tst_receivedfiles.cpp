// Files written for received data: their names, the order the computer pane lists them in, and
// the gathering of a bank or set from its member areas.
#include "filetest_helper.h"

#include "data/DspDataCategory.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/PhraseSetDataCategory.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ScaleDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/FileNameOrder.h"
#include "file/MemberRecords.h"
#include "file/ReceivedFileName.h"
#include "file/ReceivedGroup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using file::ReceivedGroup;

// Registering the pointer type lets a data column hold a category and lets QFETCH read it back.
Q_DECLARE_METATYPE(data::DataCategory *)

class ReceivedFiles : public QObject
{
    Q_OBJECT

private slots:
    void naturalOrder_data();
    void naturalOrder();
    void naturalOrderSortsAList();
    void names_data();
    void names();
    void existingFileIsNeverReplaced();
    void groupWrittenAfterItsLastMember();
    void groupWithAFailedOrMissingMemberIsDropped_data();
    void groupWithAFailedOrMissingMemberIsDropped();
};

// Each row gives two names and the sign that compare(a, b) must return. Digit runs count by their
// value, so "2 Rock" comes before "10 Jazz" even though the character '1' is smaller than '2'.
void ReceivedFiles::naturalOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected"); // sign of compare(a, b)

    QTest::newRow("2 before 10") << "2 Rock.AC7" << "10 Jazz.AC7" << -1;
    // The leading digits 99 and 100 compare as numbers, and 99 < 100 gives -1.
    QTest::newRow("fewer digits smaller") << "99.AC7" << "100.AC7" << -1;
    // 007 and 7 are the same number, so the whole base names decide.
    QTest::newRow("equal numbers by base name") << "007b.AC7" << "7a.AC7" << -1;
    // The numbers are both 7 and the base names are both "7", so only the suffix is left: 'A' <
    // 'Z' gives -1.
    QTest::newRow("equal numbers, same base, suffix") << "7.AC7" << "7.Z00" << -1;
    // Both numbers are zero, so the base names decide: after the first '0', the next '0' is
    // smaller than 'x'.
    QTest::newRow("zeros are equal numbers") << "000x.AC7" << "0x.AC7" << -1;
    // The number decides before any letter: 0 < 1 gives -1, although 'z' comes after 'a'.
    QTest::newRow("zeros before one") << "000z.AC7" << "1a.AC7" << -1;
    // Beyond 64 bits: compared 16 digits at a time.
    QTest::newRow("20 digits, last chunk decides") << "12345678901234567891" << "12345678901234567890" << 1;
    // The leading digits differ (2 against 1), so the result is +1 even though the last digits (0
    // against 9) point the other way.
    QTest::newRow("20 digits, first chunk decides") << "22345678901234567890" << "12345678901234567899" << 1;
    // A 23-digit run has more significant digits than "5", so it is larger even though it cannot
    // fit in 64 bits.
    QTest::newRow("huge against short") << "99999999999999999999999" << "5" << 1;
    // A name that starts with a number comes before one that starts with a letter.
    QTest::newRow("one side without digits") << "10.AC7" << "Ballad.AC7" << -1;
    // With no digits on either side, the names compare as plain text: 'B' comes after 'A'.
    QTest::newRow("no digits at all") << "Ballad.AC7" << "Anthem.AC7" << 1;
    // The suffixes compare without regard to case: "cmf" against "mid" gives c < m.
    QTest::newRow("suffix decides, case ignored") << "Song.cmf" << "Song.MID" << -1;
    // The names differ only in the case of the suffix, so compare returns 0 and neither sorts
    // before the other.
    QTest::newRow("same name other case of suffix") << "Song.CMF" << "Song.cmf" << 0;
    QTest::newRow("identical") << "Ferro-A1_RegistBank_01.RBK" << "Ferro-A1_RegistBank_01.RBK" << 0;
}

// compare may return any magnitude, so both results are reduced to -1, 0 or 1 before they are
// checked.
void ReceivedFiles::naturalOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    const int forward = file::FileNameOrder::compare(a, b);
    QCOMPARE((forward > 0) - (forward < 0), expected);
    // The opposite question gets the opposite answer, or sorting would not be stable.
    const int backward = file::FileNameOrder::compare(b, a);
    QCOMPARE((backward > 0) - (backward < 0), -expected);
}

void ReceivedFiles::naturalOrderSortsAList()
{
    // The list mixes leading zeros, plain numbers and names without digits. After sorting, "01"
    // counts as 1 and comes first, and the names without digits come last.
    QStringList names{"10 b.AC7", "b.AC7", "2 a.AC7", "01 c.AC7", "a.AC7", "100.AC7", "9.AC7"};
    std::sort(names.begin(), names.end(), &file::FileNameOrder::lessThan);
    QCOMPARE(names, (QStringList{"01 c.AC7", "2 a.AC7", "9.AC7", "10 b.AC7", "100.AC7", "a.AC7", "b.AC7"}));
}

void ReceivedFiles::names_data()
{
    QTest::addColumn<data::DataCategory *>("category");
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("areaName");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("expected");

    // Each instance is cast to the base pointer so that its type matches the column declared with
    // addColumn.
    auto *rhythm = static_cast<data::DataCategory *>(data::RhythmDataCategory::instance());
    auto *song = static_cast<data::DataCategory *>(data::SongDataCategory::instance());
    auto *tone = static_cast<data::DataCategory *>(data::ToneDataCategory::instance());
    auto *multi = static_cast<data::DataCategory *>(data::UserRecSongDataCategory::instance());
    auto *bank = static_cast<data::DataCategory *>(data::RegistrationBankDataCategory::instance());
    auto *phraseSet = static_cast<data::DataCategory *>(data::PhraseSetDataCategory::instance());
    auto *registration = static_cast<data::DataCategory *>(data::RegistrationDataCategory::instance());
    auto *lesson = static_cast<data::DataCategory *>(data::LessonRecSongDataCategory::instance());

    // A rhythm name is trimmed of blanks and has no model prefix.
    QTest::newRow("rhythm: name trimmed") << rhythm << 3 << "  8Beat Pop   " << "Ferro-A1" << "8Beat Pop.AC7";
    QTest::newRow("song: name only") << song << 0 << "My Song" << "Ferro-A1" << "My Song.CMF";
    // A multi-track name ignores the area name and numbers areas from one: area 4 gives _05.
    QTest::newRow("multi-track from area 4") << multi << 4 << "ignored" << "Ferro-B1" << "Ferro-B1_MltRec_05.MRF";
    // The compact model "FERROA3 " is written out as Ferro-A3, and area 0 gives _01.
    QTest::newRow("compact model spelled out") << multi << 0 << "" << "FERROA3 " << "Ferro-A3_MltRec_01.MRF";
    // The bank number is the area divided by the group size, plus one: 7 / 4 = 1, so the bank is
    // _02.
    QTest::newRow("bank 2 of 4 per bank") << bank << 7 << "x" << "Ferro-A1" << "Ferro-A1_RegistBank_02.RBK";
    // With 8 registrations per bank, 127 / 8 = 15, plus one gives _16.
    QTest::newRow("bank 16 of 8 per bank") << bank << 127 << "x" << "Ferro-B1" << "Ferro-B1_RegistBank_16.RBK";
    // With the phrase-set group size, area 3 still falls in the first set.
    QTest::newRow("phrase set 1") << phraseSet << 3 << "x" << "Ferro-B1" << "Ferro-B1_PhraseSet_01.PHS";
    // A registration takes its number from the area plus one (9 gives 10) and has an empty part
    // between the two underscores.
    QTest::newRow("registration numbered") << registration << 9 << "x" << "Ferro-A1" << "Ferro-A1__10.REG";
    // Other categories join the model, an underscore and the trimmed name.
    QTest::newRow("other: model and name") << tone << 0 << " Piano 1 " << "Ferro-B1" << "Ferro-B1_Piano 1.TON";
    QTest::newRow("lesson song") << lesson << 0 << "Lesson" << "Ferro-A1" << "Ferro-A1_Lesson.LRF";
    // Names from the keyboard are outside input: they never leave the folder or hide the file.
    QTest::newRow("parent path") << rhythm << 0 << "../x" << "Ferro-A1" << "_._x.AC7";
    QTest::newRow("slash") << song << 0 << "a/b" << "Ferro-A1" << "a_b.CMF";
    // A colon and a backslash are each replaced, so "c:\\evil" becomes "c__evil".
    QTest::newRow("backslash and colon") << song << 0 << "c:\\evil" << "Ferro-A1" << "c__evil.CMF";
    // A reserved device name gets a trailing underscore, whatever its case, after the blanks are
    // trimmed.
    QTest::newRow("device name") << rhythm << 0 << "con" << "Ferro-A1" << "con_.AC7";
    QTest::newRow("device name upper case") << song << 0 << "LPT1 " << "Ferro-A1" << "LPT1_.CMF";
    // An empty or blank-only name becomes a single "_", so the file never has a bare suffix.
    QTest::newRow("empty") << rhythm << 0 << "" << "Ferro-A1" << "_.AC7";
    QTest::newRow("blanks only") << song << 0 << "   " << "Ferro-A1" << "_.CMF";
    // The name ".." collapses to a single "_".
    QTest::newRow("dot dot") << rhythm << 0 << ".." << "Ferro-A1" << "_.AC7";
    QTest::newRow("leading dot") << song << 0 << ".hidden" << "Ferro-A1" << "_hidden.CMF";
    QTest::newRow("control character") << song << 0 << QString("a") + QChar(1) + "b" << "Ferro-A1" << "a_b.CMF";
    // The name is cut at the first character beyond Latin-1, so U+263A and the "c" after it are
    // dropped.
    QTest::newRow("cut at a wide character") << song << 0 << QString("Ab") + QChar(0x263A) + "c" << "Ferro-A1" << "Ab.CMF";
    // If the cut leaves nothing, the name falls back to "_".
    QTest::newRow("nothing left after the cut") << rhythm << 0 << QString(QChar(0x263A)) + "x" << "Ferro-A1" << "_.AC7";
    // é is inside Latin-1, so it is kept.
    QTest::newRow("latin-1 kept") << song << 0 << QString::fromUtf8("Caf\xc3\xa9") << "Ferro-A1"
                                  << QString::fromUtf8("Caf\xc3\xa9.CMF");
    // The model is cleaned in the same way as the name: "../.." becomes "_._..", followed by "_x".
    QTest::newRow("hostile model") << tone << 0 << "x" << "../.." << "_._.._x.TON";
}

// This test reproduces the group size that the caller would pass in, taken from the profile of the
// row's model.
void ReceivedFiles::names()
{
    QFETCH(data::DataCategory *, category);
    QFETCH(int, area);
    QFETCH(QString, areaName);
    QFETCH(QString, model);
    QFETCH(QString, expected);
    QString profileModel = model;
    data::KeyboardInfo *profile = data::KeyboardInfo::profileForModel(profileModel);
    // Models that profileForModel does not know, such as the hostile one, fall back to Profile13
    // so that a group size still exists.
    if (!profile)
        profile = data::Profile13Info::instance();
    // Phrase sets are grouped by phrasesPerSet, and every other category by registrationsPerBank.
    // The value only matters for the bank and phrase-set rows.
    const int groupSize = category == data::PhraseSetDataCategory::instance() ? profile->phrasesPerSet()
                                                                              : profile->registrationsPerBank();
    const QString name = file::ReceivedFileName::build(category, area, areaName, model, groupSize);
    QCOMPARE(name, expected);
    // Apart from the exact match, every row must yield a name with no path separator.
    QVERIFY(!name.contains(QLatin1Char('/')));
}

// unused returns the name unchanged while it is free. Otherwise it adds " (n)" before the suffix,
// skipping numbers already taken.
void ReceivedFiles::existingFileIsNeverReplaced()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    // In an empty folder the name is returned as it is.
    QCOMPARE(file::ReceivedFileName::unused(folder, "Rock.AC7"), QString("Rock.AC7"));
    // The files are left empty because only their existence matters. Each QFile closes when it
    // goes out of scope.
    for (const char *name : {"Rock.AC7", "Rock (2).AC7"}) {
        QFile f(folder.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Both "Rock.AC7" and "Rock (2).AC7" exist, so the next free name is "Rock (3).AC7".
    QCOMPARE(file::ReceivedFileName::unused(folder, "Rock.AC7"), QString("Rock (3).AC7"));
}

// add reports Gathering and leaves the payload untouched until the last member of the bank
// arrives. It then reports Complete and hands out every member record in area order.
void ReceivedFiles::groupWrittenAfterItsLastMember()
{
    filetest::CurrentKeyboard keyboard(data::Profile13Info::instance(), "Ferro-A1");
    const data::DataCategory *bank = data::RegistrationBankDataCategory::instance();
    const int n = data::Profile13Info::instance()->registrationsPerBank();
    ReceivedGroup group;
    QByteArray payload;
    QByteArray expected;
    // Bank 2: areas n .. 2n-1, one of them empty.
    for (int i = 0; i < n; ++i) {
        // Member i has 10 + i bytes of the letter 'a' + i. Member 1 is empty, so that an empty
        // member must still yield its own record.
        const QByteArray member = i == 1 ? QByteArray() : QByteArray(10 + i, char('a' + i));
        // The expected payload uses the same recordFor, so this test checks the order and the
        // concatenation, not the record layout.
        expected += file::MemberRecords::recordFor(bank, member);
        // Areas n + i with group size n all lie in the second bank.
        const ReceivedGroup::Step step = group.add(bank, n + i, n, member, &payload);
        QCOMPARE(step, i == n - 1 ? ReceivedGroup::Step::Complete : ReceivedGroup::Step::Gathering);
        if (i < n - 1)
            QVERIFY(payload.isEmpty());
    }
    QCOMPARE(payload, expected);
    // check returns 0 for the gathered payload, so the result is a well-formed bank.
    QCOMPARE(file::MemberRecords::check(bank, payload), 0);
    // After completing, the group holds no members and is ready for the next bank.
    QCOMPARE(group.gathered(), 0);
}

void ReceivedFiles::groupWithAFailedOrMissingMemberIsDropped_data()
{
    // Each row either fails one member through fail() or skips one member entirely.
    QTest::addColumn<int>("failedMember");   // -1: none fails
    QTest::addColumn<int>("missingMember");  // -1: none is skipped
    QTest::newRow("first member fails") << 0 << -1;
    QTest::newRow("middle member fails") << 2 << -1;
    QTest::newRow("last member fails") << 3 << -1;
    QTest::newRow("a member never arrives") << -1 << 1;
}

// A bank with any member failed or missing must hand out no payload. The group must then recover
// for the following bank.
void ReceivedFiles::groupWithAFailedOrMissingMemberIsDropped()
{
    QFETCH(int, failedMember);
    QFETCH(int, missingMember);
    filetest::CurrentKeyboard keyboard(data::Profile13Info::instance(), "Ferro-A1");
    const data::DataCategory *bank = data::RegistrationBankDataCategory::instance();
    const int n = 4;
    ReceivedGroup group;
    QByteArray payload;
    ReceivedGroup::Step last = ReceivedGroup::Step::Gathering;
    for (int i = 0; i < n; ++i) {
        if (i == missingMember)
            continue;
        if (i == failedMember) {
            group.fail(i, n);
            continue;
        }
        last = group.add(bank, i, n, QByteArray(4, 'r'), &payload);
    }
    // When the last member fails, no add follows the failure, so last still holds the step from
    // member 2 and is not checked. In every other row, the final add must report Broken.
    if (failedMember != n - 1)
        QCOMPARE(last, ReceivedGroup::Step::Broken);
    // No row may leave a partial bank in the payload.
    QVERIFY(payload.isEmpty());

    // The next bank starts afresh and is written whole.
    for (int i = n; i < 2 * n; ++i)
        last = group.add(bank, i, n, QByteArray(4, 's'), &payload);
    // Areas n to 2n-1 form the next bank; it completes, so the broken state of the earlier bank
    // does not carry over.
    QCOMPARE(last, ReceivedGroup::Step::Complete);
    QCOMPARE(file::MemberRecords::check(bank, payload), 0);
}

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(ReceivedFiles)
#include "tst_receivedfiles.moc"
