// The checks a file passes before it is sent: readable, well formed, made for the target model,
// in the target's format version and within its size limit.
#include "filetest_helper.h"

#include "data/AllDataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/CommonFormatFile.h"
#include "file/FileBytes.h"
#include "file/FileResult.h"
#include "file/RegistrationBankDataFile.h"
#include "file/SampleDataFiles.h"
#include "file/SongDataFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using file::FileResult;

// Lets data rows carry category pointers through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(data::DataCategory *)

class UserDataFileSending : public QObject
{
    Q_OBJECT

private slots:
    void prepare_data();
    void prepare();
    void formatVersionSteps();
    void noKeyboardToJudgeBy();
    void filesHeldInMemory();
};

namespace {
// Selects which keyboard writes the file in makeFile: Ferro-B1 on Profile14Info, Ferro-A1 on
// Profile13Info, or "Solo-X" on Profile13Info.
enum class Maker { CurrentB1, CurrentA1, UnknownModel };

// Writes a file of the category with `payload` as the keyboard `maker` would have made it.
QString makeFile(const QTemporaryDir &dir, data::DataCategory *category, const QByteArray &payload, Maker maker)
{
    const bool a = maker != Maker::CurrentB1;
    // The keyboard set here lasts only until makeFile returns, so the caller's own keyboard is the
    // one in force when the file is checked.
    filetest::CurrentKeyboard keyboard(a ? static_cast<data::KeyboardInfo *>(data::Profile13Info::instance())
                                         : data::Profile14Info::instance(),
                                       maker == Maker::UnknownModel ? "Solo-X" : a ? "Ferro-A1" : "Ferro-B1");
    QSharedPointer<file::AbstractFile> f = category->createFile();
    f->setData(payload);
    // The file is named by the payload's hash plus the category's extension. An empty string is
    // returned when save fails, and callers check for it.
    const QString path = dir.filePath(QString::number(qHash(payload)) + category->fileExtension());
    return f->save(path) == FileResult::Success ? path : QString();
}

QByteArray plainRhythm(int size)
{
    // "AC07", a size field holding the total length, then size - 8 bytes of 0x01. So
    // plainRhythm(900) is 900 bytes with a matching size.
    QByteArray bytes("AC07");
    file::FileBytes::appendLE32(bytes, size);
    return bytes + QByteArray(size - 8, '\x01');
}

QByteArray tone(int size, int kind)
{
    // size zero bytes, with kind shifted left by two into byte 4: kind 1 sets 0x04 and kind 2 sets
    // 0x08.
    QByteArray bytes(size, '\0');
    bytes[4] = char(kind << 2);
    return bytes;
}
}

void UserDataFileSending::prepare_data()
{
    // Each row makes the file as maker, sets current as the keyboard in use, and expects result
    // when preparing the file for target.
    QTest::addColumn<data::DataCategory *>("category");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("maker");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("result");
    data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    data::DataCategory *toneCat = data::ToneDataCategory::instance();
    data::DataCategory *phrase = data::PhraseDataCategory::instance();
    data::DataCategory *song = data::SongDataCategory::instance();
    data::DataCategory *reg = data::RegistrationDataCategory::instance();
    // The backup layout of every selected platform: 56 areas, 3723040 bytes.
    data::DataCategory *all = data::AllDataCategory::instance();
    data::DataCategory *rec = data::UserRecSongDataCategory::instance();
    const int b1 = int(Maker::CurrentB1), a1 = int(Maker::CurrentA1), unknown = int(Maker::UnknownModel);

    QTest::newRow("rhythm") << rhythm << plainRhythm(900) << b1 << "Ferro-B1" << "Ferro-B1" << 0;
    // 65536 bytes pass and 65537 do not. Tones likewise pass at 512 bytes and fail at 513.
    QTest::newRow("rhythm at the limit") << rhythm << plainRhythm(65536) << b1 << "Ferro-B1" << "Ferro-B3" << 0;
    QTest::newRow("rhythm too large") << rhythm << plainRhythm(65537) << b1 << "Ferro-B1" << "Ferro-B1" << 5;
    QTest::newRow("tone at the limit") << toneCat << tone(512, 0) << b1 << "Ferro-B1" << "Ferro-B1" << 0;
    QTest::newRow("tone too large") << toneCat << tone(513, 0) << b1 << "Ferro-B1" << "Ferro-B1" << 5;
    QTest::newRow("tone of kind 1") << toneCat << tone(300, 1) << b1 << "Ferro-B1" << "Ferro-B1" << 0;
    // A tone whose byte 4 holds kind 2 is refused, while kind 1 is taken.
    QTest::newRow("tone of unknown kind") << toneCat << tone(300, 2) << b1 << "Ferro-B1" << "Ferro-B1" << 3;
    QTest::newRow("phrase too large") << phrase << QByteArray(16384, 'p') << b1 << "Ferro-B1" << "Ferro-B2" << 5;
    QTest::newRow("song too large") << song << QByteArray(327681, 's') << a1 << "Ferro-A1" << "Ferro-A1" << 5;
    // Made on Ferro-A1 while Ferro-A3 is current, and sent to "FERROA3": the same platform, so it
    // is accepted.
    QTest::newRow("registration of the same platform") << reg << QByteArray(300, 'r') << a1 << "Ferro-A3"
                                                       << "FERROA3" << 0;
    QTest::newRow("registration of an unknown model") << reg << QByteArray(300, 'r') << unknown << "Ferro-A1"
                                                      << "Ferro-A1" << 4;
    QTest::newRow("registration read on another series") << reg << QByteArray(300, 'r') << a1 << "Ferro-B1"
                                                         << "Ferro-B1" << 3;
    // The same 3723040 bytes are refused when written on Ferro-B1, and accepted from Ferro-A1 when
    // Ferro-A2 is current.
    QTest::newRow("backup of another platform") << all << QByteArray(3723040, '\x5A') << b1
                                                 << "Ferro-A1" << "Ferro-A1" << 4;
    QTest::newRow("backup of a sister model") << all << QByteArray(3723040, '\x5A') << a1
                                              << "Ferro-A2" << "Ferro-A2" << 0;
    // Platform 2 writes recorder songs in format version 1, which platform 1 cannot take.
    QTest::newRow("recorder song of a newer format") << rec << QByteArray(100, 'm') << b1 << "Ferro-B1"
                                                     << "Ferro-A1" << 3;
}

void UserDataFileSending::prepare()
{
    QFETCH(data::DataCategory *, category);
    QFETCH(QByteArray, payload);
    QFETCH(int, maker);
    QFETCH(QString, current);
    QFETCH(QString, target);
    QFETCH(int, result);
    QTemporaryDir dir;
    const QString path = makeFile(dir, category, payload, Maker(maker));
    QVERIFY(!path.isEmpty());

    QString lookup = current;
    // Unlike modelAcceptance there is no fallback: a null lookup result goes to CurrentKeyboard as
    // it is.
    filetest::CurrentKeyboard keyboard(data::KeyboardInfo::profileForModel(lookup), current);
    const file::AbstractFile::Prepared prepared = file::AbstractFile::prepareForSending(category, target, path);
    QCOMPARE(prepared.result, result);
    if (result == FileResult::Success)
        QCOMPARE(prepared.file->data, payload);
    // A file that cannot be found is a read error, whatever else holds.
    QCOMPARE(file::AbstractFile::prepareForSending(category, target, path + ".gone").result,
             int(FileResult::CannotRead));
}

void UserDataFileSending::formatVersionSteps()
{
    filetest::CurrentKeyboard keyboard(data::Profile13Info::instance(), "Ferro-A1");
    auto sequencer = data::SequencerDataCategory::instance()->createFile().dynamicCast<file::CommonFormatFile>();
    QCOMPARE(sequencer->requiredVersion, 0);
    // A freshly created file with no data set. Its required version starts at 0, and converting
    // for target version 1 raises it to 1.
    QCOMPARE(sequencer->convertForTarget(1), int(FileResult::Success));
    QCOMPARE(sequencer->requiredVersion, 1);
    // Drawbar data of version 0 has no known conversion to version 1: refused, not sent unconverted.
    auto drawbar = data::DrawbarDataCategory::instance()->createFile().dynamicCast<file::CommonFormatFile>();
    QCOMPARE(drawbar->convertForTarget(1), int(FileResult::FormatError));
    // The failed conversion leaves the required version at 0, and asking for version 0 still
    // succeeds.
    QCOMPARE(drawbar->requiredVersion, 0);
    QCOMPARE(drawbar->convertForTarget(0), int(FileResult::Success));
    // Tone files keep their version: the base conversion changes nothing.
    auto toneFile = data::ToneDataCategory::instance()->createFile().dynamicCast<file::CommonFormatFile>();
    QCOMPARE(toneFile->convertForTarget(1), int(FileResult::Success));
    QCOMPARE(toneFile->requiredVersion, 0);
}

void UserDataFileSending::noKeyboardToJudgeBy()
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, data::RhythmDataCategory::instance(), plainRhythm(100), Maker::CurrentB1);
    // The file was written under Ferro-B1 above. From here on, no profile and no model are set.
    filetest::CurrentKeyboard keyboard(nullptr, QString());
    QCOMPARE(file::AbstractFile::prepareForSending(data::RhythmDataCategory::instance(), "Solo-X", path).result,
             int(FileResult::ModelMismatch));
    // A null category gives a format error as its result code.
    QCOMPARE(file::AbstractFile::prepareForSending(nullptr, "Ferro-B1", path).result, int(FileResult::FormatError));
}

void UserDataFileSending::filesHeldInMemory()
{
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), "Ferro-B1");
    data::DataCategory *song = data::SongDataCategory::instance();
    // A converted song goes through the same checks as a song file; its payload is what is sent.
    const QByteArray converted = QByteArray("CMFF") + QByteArray(200, '\x01');
    file::AbstractFile::Prepared prepared =
        file::AbstractFile::prepareBytesForSending(song, "Ferro-B1", file::SongDataFile::wrapConverted(converted));
    QCOMPARE(prepared.result, int(FileResult::Success));
    QCOMPARE(prepared.file->data, converted);
    // A 327681-byte payload, the same size the "song too large" row refuses.
    const QByteArray huge = file::SongDataFile::wrapConverted(QByteArray(327681, '\x01'));
    QCOMPARE(file::AbstractFile::prepareBytesForSending(song, "Ferro-B1", huge).result, int(FileResult::TooLarge));
    // The first 100 bytes of that file are a format error, not too large: a cut file fails as
    // damaged even though its size field names an oversized payload.
    QCOMPARE(file::AbstractFile::prepareBytesForSending(song, "Ferro-B1", huge.left(100)).result,
             int(FileResult::FormatError));

    // Each member of a registration bank is sent as the registration file it makes.
    data::DataCategory *bank = data::RegistrationBankDataCategory::instance();
    const QByteArray bankBytes = file::SampleDataFiles::fileBytes(bank, 0);
    // Sample bank 0 is prepared for "Ferro-B3" while Ferro-B1 is current.
    prepared = file::AbstractFile::prepareBytesForSending(bank, "Ferro-B3", bankBytes);
    QCOMPARE(prepared.result, int(FileResult::Success));
    const auto *bankFile = dynamic_cast<file::RegistrationBankDataFile *>(prepared.file.data());
    QVERIFY(bankFile);
    const file::AbstractFile::Prepared member = file::AbstractFile::prepareBytesForSending(
        data::RegistrationDataCategory::instance(), "Ferro-B3", bankFile->memberFileBytes(0));
    QCOMPARE(member.result, int(FileResult::Success));
    QCOMPARE(member.file->data, bankFile->members().at(0).data);
}

QTEST_GUILESS_MAIN(UserDataFileSending)
#include "tst_userdatafilesending.moc"
