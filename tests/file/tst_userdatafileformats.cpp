// Byte layouts of the user data files and the rules applied while reading them.
#include "filetest_helper.h"

#include "data/AllDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/PhraseSetDataCategory.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "data/Profile16Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/AllDataFile.h"
#include "file/FileBytes.h"
#include "file/FileResult.h"
#include "file/MemberRecords.h"
#include "file/RegistrationBankDataFile.h"
#include "file/RhythmDataFile.h"
#include "file/SampleDataFiles.h"
#include "file/SongDataFile.h"

#include <QBuffer>
#include <QtTest>

using namespace qel::vkpr;
using file::FileResult;

// Registers the category and profile pointer types with Qt's meta-type system, which
// QTest::addColumn and QFETCH need in order to carry them in data rows.
Q_DECLARE_METATYPE(data::DataCategory *)
Q_DECLARE_METATYPE(data::KeyboardInfo *)

class UserDataFileFormats : public QObject
{
    Q_OBJECT

private slots:
    void songLayout();
    void rawSongImports_data();
    void rawSongImports();
    void ownSongWithOlderMarkInside();
    void modelAcceptance_data();
    void modelAcceptance();
    void formatVersionLimit_data();
    void formatVersionLimit();
    void rhythmKinds_data();
    void rhythmKinds();
    void rawRhythmGetsWrappedHeader();
    void groupMembersBecomeMemberFiles();
    void backupLayout();
};

namespace {
// Returns the four bytes that FileBytes::appendLEU32 appends for v. plainFile uses the same
// helper, so expected header fields are built the same way.
QByteArray le32(quint32 v)
{
    QByteArray b;
    file::FileBytes::appendLEU32(b, v);
    return b;
}

// A plain file built field by field, independent of the writer under test.
QByteArray plainFile(const QByteArray &model, const QByteArray &tag, qint32 version, const QByteArray &payload)
{
    // The model is padded with NULs or cut to exactly 16 bytes. After it come the tag, the
    // version, the CRC-32 of the payload, the payload size, the payload and "EODA". With a
    // four-byte tag that puts 36 bytes around the payload, so a 40-byte payload gives 76 bytes. A
    // version of -1 is stored as 0xFFFFFFFF.
    return model.leftJustified(16, '\0', true) + tag + le32(quint32(version)) + le32(file::FileBytes::crc32(payload))
           + le32(quint32(payload.size())) + payload + "EODA";
}

// Loads bytes into a new file of the category through a read-only QBuffer and returns the result
// as an int for comparison. If out is given, it receives the file even when loading fails, and
// rhythmKinds relies on this to read the kind of refused input.
int parse(data::DataCategory *category, const QByteArray &bytes, QSharedPointer<file::AbstractFile> *out = nullptr)
{
    QSharedPointer<file::AbstractFile> f = category->createFile();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const int result = f->loadFromDevice(buffer);
    if (out)
        *out = f;
    return result;
}
}

void UserDataFileFormats::songLayout()
{
    filetest::CurrentKeyboard keyboard(data::Profile13Info::instance(), "Ferro-A1");
    QByteArray payload(100, '\0');
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7);
    const QByteArray wrapped = file::SongDataFile::wrapConverted(payload);
    // 136 bytes: a 32-byte header (16-byte model field, tag, version, CRC, size), the 100 payload
    // bytes and the 4-byte "EODA" trailer.
    QCOMPARE(wrapped.size(), 136);
    QCOMPARE(wrapped.left(16), QByteArray(16, ' '));
    QCOMPARE(wrapped.mid(16, 4), QByteArray("CMFH"));
    QCOMPARE(wrapped.mid(20, 4), le32(0));
    QCOMPARE(wrapped.mid(28, 4), le32(100));
    QCOMPARE(wrapped.mid(32, 100), payload);
    QCOMPARE(wrapped.right(4), QByteArray("EODA"));
    // The checksum is the common CRC-32: the check value of "123456789" is 0xCBF43926.
    QCOMPARE(file::SongDataFile::wrapConverted("123456789").mid(24, 4), le32(0xCBF43926));
    // An empty payload gives a CRC field of 0 and a size field of 0, since the CRC-32 of no bytes
    // is 0.
    QCOMPARE(file::SongDataFile::wrapConverted(QByteArray()).mid(24, 8), le32(0) + le32(0));

    QSharedPointer<file::AbstractFile> read;
    QCOMPARE(parse(data::SongDataCategory::instance(), wrapped, &read), int(FileResult::Success));
    QCOMPARE(read->data, payload);
    QVERIFY(read->isValid());
}

void UserDataFileFormats::rawSongImports_data()
{
    QTest::addColumn<data::DataCategory *>("category");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("payloadOffset");
    // The explicit lengths are needed because both literals contain NUL bytes, where the plain
    // char-pointer constructor would stop.
    const QByteArray smf = QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14) + QByteArray("MTrk\0\0\0\x04\0\xFF\x2F\0", 12);
    // 90 filler bytes, the "CMLF" mark, then 50 more. Its row expects the song data to start at
    // the mark, at offset 90, so 54 bytes are kept.
    const QByteArray older = QByteArray(90, '\x11') + QByteArray("CMLF") + QByteArray(50, '\x22');
    data::DataCategory *song = data::SongDataCategory::instance();
    data::DataCategory *recSong = data::UserRecSongDataCategory::instance();
    QTest::newRow("midi file as song") << song << smf << int(FileResult::Success) << 0;
    QTest::newRow("older song file as song") << song << older << int(FileResult::Success) << 90;
    // Only the song category takes these raw imports. The same MIDI bytes as a recorder song, and
    // the older file as a registration, are format errors.
    QTest::newRow("midi file as recorder song") << recSong << smf << int(FileResult::FormatError) << 0;
    QTest::newRow("older song file as registration")
        << static_cast<data::DataCategory *>(data::RegistrationDataCategory::instance()) << older
        << int(FileResult::FormatError) << 0;
    QTest::newRow("bare MThd") << song << QByteArray("MThd") << int(FileResult::Success) << 0;
}

void UserDataFileFormats::ownSongWithOlderMarkInside()
{
    // Our own song file whose data holds "CMLF" just where an older file's data would begin: it was taken
    // for an older file and cut, so a saved song came back shorter.
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), "Ferro-B1");
    // The 4 + 54 bytes put "CMLF" at payload offset 58, which the 32-byte header moves to file
    // offset 90, where the older layout has its mark. The payload is 92 bytes in all.
    const QByteArray payload = QByteArray("MThd") + QByteArray(54, '\xFF') + QByteArray("CMLF") + QByteArray(30, '\xFF');
    const QByteArray wrapped = file::SongDataFile::wrapConverted(payload);
    QCOMPARE(wrapped.mid(90, 4), QByteArray("CMLF"));
    QSharedPointer<file::AbstractFile> read;
    QCOMPARE(parse(data::SongDataCategory::instance(), wrapped, &read), int(FileResult::Success));
    // All 92 payload bytes must come back, with only the header and trailer removed.
    QCOMPARE(read->data, payload);
}

void UserDataFileFormats::rawSongImports()
{
    QFETCH(data::DataCategory *, category);
    QFETCH(QByteArray, bytes);
    QFETCH(int, result);
    QFETCH(int, payloadOffset);
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), "Ferro-B1 " /* as reported, with a blank */);
    QSharedPointer<file::AbstractFile> read;
    QCOMPARE(parse(category, bytes, &read), result);
    if (result == FileResult::Success) {
        // On success the file data is the input from payloadOffset on: the whole MIDI file, or the
        // older file from its "CMLF" mark.
        QCOMPARE(read->data, bytes.mid(payloadOffset));
        QVERIFY(read->isValid());
    }
}

// Each row gives the current model, the model written into the file's 16-byte field, and whether
// loading succeeds. Outcomes differ by category: a tone from Ferro-B2 loads on Ferro-B1 but one
// from Ferro-B3 does not, while a song loads from any model.
void UserDataFileFormats::modelAcceptance_data()
{
    QTest::addColumn<data::DataCategory *>("category");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QByteArray>("fileModel");
    QTest::addColumn<bool>("accepted");
    data::DataCategory *tone = data::ToneDataCategory::instance();
    data::DataCategory *phrase = data::PhraseDataCategory::instance();
    data::DataCategory *reg = data::RegistrationDataCategory::instance();
    data::DataCategory *rec = data::UserRecSongDataCategory::instance();
    data::DataCategory *song = data::SongDataCategory::instance();
    QTest::newRow("tone B3 on B1") << tone << "Ferro-B1" << QByteArray("Ferro-B3") << false;
    QTest::newRow("tone B2 on B1") << tone << "Ferro-B1" << QByteArray("Ferro-B2") << true;
    QTest::newRow("tone B1 on B4") << tone << "Ferro-B4" << QByteArray("Ferro-B1") << false;
    QTest::newRow("tone unknown model on B3") << tone << "Ferro-B3" << QByteArray("Solo-X") << true;
    QTest::newRow("tone on A2") << tone << "Ferro-A2" << QByteArray("Solo-X") << false;
    QTest::newRow("tone on unknown keyboard") << tone << "Ferro" << QByteArray("Ferro-B3") << true;
    QTest::newRow("phrase B1 on B4") << phrase << "Ferro-B4" << QByteArray("Ferro-B1") << true;
    QTest::newRow("phrase A1 on B2") << phrase << "Ferro-B2" << QByteArray("Ferro-A1") << false;
    // An empty model field, written as 16 NULs, is refused for a phrase on Ferro-A1 but accepted
    // for recorder songs on A1, B1 and B4.
    QTest::newRow("phrase on A1") << phrase << "Ferro-A1" << QByteArray() << false;
    QTest::newRow("registration A1 on B1") << reg << "Ferro-B1" << QByteArray("Ferro-A1") << false;
    QTest::newRow("registration A3 on compact A3") << reg << "FERROA3" << QByteArray("Ferro-A3") << true;
    QTest::newRow("registration B1 on A2") << reg << "Ferro-A2" << QByteArray("Ferro-B1") << false;
    QTest::newRow("recorder song without model on A1") << rec << "Ferro-A1" << QByteArray() << true;
    QTest::newRow("recorder song without model on B1") << rec << "Ferro-B1" << QByteArray() << true;
    QTest::newRow("recorder song without model on B4") << rec << "Ferro-B4" << QByteArray() << true;
    QTest::newRow("recorder song B2 on A1") << rec << "Ferro-A1" << QByteArray("Ferro-B2") << false;
    QTest::newRow("song from any model") << song << "Ferro-A1" << QByteArray("Ferro-B2") << true;
}

void UserDataFileFormats::modelAcceptance()
{
    QFETCH(data::DataCategory *, category);
    QFETCH(QString, current);
    QFETCH(QByteArray, fileModel);
    QFETCH(bool, accepted);
    // profileForModel receives a copy, so current stays as given for CurrentKeyboard even if the
    // lookup changes its argument. A null result falls back to Profile14Info.
    QString lookup = current;
    data::KeyboardInfo *profile = data::KeyboardInfo::profileForModel(lookup);
    filetest::CurrentKeyboard keyboard(profile ? profile : data::Profile14Info::instance(), current);
    const QByteArray bytes = plainFile(fileModel, category->fileTag(), 0, QByteArray(40, '\x05'));
    QCOMPARE(parse(category, bytes), int(accepted ? FileResult::Success : FileResult::FormatError));
}

// Recorder song files written with each version. On Profile14Info, versions 0 and 1 load and 2
// does not; on Profile13Info, version 1 is already refused; -1 is refused on Profile14Info.
void UserDataFileFormats::formatVersionLimit_data()
{
    QTest::addColumn<data::KeyboardInfo *>("profile");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("accepted");
    data::KeyboardInfo *p1 = data::Profile13Info::instance();
    data::KeyboardInfo *p2 = data::Profile14Info::instance();
    QTest::newRow("version 1 on platform 2") << p2 << "Ferro-B1" << 1 << true;
    QTest::newRow("version 0 on platform 2") << p2 << "Ferro-B1" << 0 << true;
    QTest::newRow("version 2 on platform 2") << p2 << "Ferro-B1" << 2 << false;
    QTest::newRow("version 1 on platform 1") << p1 << "Ferro-A1" << 1 << false;
    QTest::newRow("negative version") << p2 << "Ferro-B1" << -1 << false;
}

void UserDataFileFormats::formatVersionLimit()
{
    QFETCH(data::KeyboardInfo *, profile);
    QFETCH(QString, model);
    QFETCH(int, version);
    QFETCH(bool, accepted);
    filetest::CurrentKeyboard keyboard(profile, model);
    const QByteArray bytes = plainFile(model.toLatin1(), "MRFH", version, QByteArray(64, '\x01'));
    QCOMPARE(parse(data::UserRecSongDataCategory::instance(), bytes),
             int(accepted ? FileResult::Success : FileResult::FormatError));
}

// kind is the value parse leaves in RhythmDataFile::kind. rhythmKinds treats 4 as refused input
// and every other value as a loaded rhythm whose data starts at payloadOffset.
void UserDataFileFormats::rhythmKinds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("payloadOffset");
    // "AC07", the size 40 and 32 bytes make exactly 40 bytes, so the size field equals the whole
    // length. Cutting one byte, as the next row does, breaks that match.
    QByteArray plain = QByteArray("AC07") + le32(40) + QByteArray(32, '\x09');
    QTest::newRow("AC07 with its size") << plain << 0 << 0;
    QTest::newRow("AC07 with a wrong size") << plain.left(39) << 4 << 0;
    // "ACZF" and 272 zero bytes form a 276-byte header, followed by 30 payload bytes. Byte 12
    // holds that length, 30; rawRhythmGetsWrappedHeader shows the same field as F4 01 for 500
    // bytes.
    QByteArray wrapped = QByteArray("ACZF") + QByteArray(272, '\0') + QByteArray(30, '\x07');
    wrapped[12] = 30;
    QTest::newRow("ACZF") << wrapped << 1 << 276;
    // 290 bytes leave only 14 of the 30 stated payload bytes, and 276 bytes leave none. Both are
    // refused.
    QTest::newRow("ACZF cut short") << wrapped.left(290) << 4 << 0;
    QTest::newRow("ACZF header only") << wrapped.left(276) << 4 << 0;
    // A 16-byte signature including its NUL, 48 zero bytes completing a 64-byte header, and 20
    // payload bytes.
    QByteArray library = QByteArray("ORVEN Music Lib\0", 16) + QByteArray(48, '\0') + QByteArray(20, '\x03');
    // Byte 19 holds the payload length, 20. Byte 23 is the record type: 11 is accepted here, and
    // 12 is refused in the next row.
    library[19] = 20;
    library[23] = 11;
    QTest::newRow("music library record") << library << 2 << 64;
    QByteArray otherRecord = library;
    otherRecord[23] = 12;
    QTest::newRow("music library, other record type") << otherRecord << 4 << 0;
    // 500 bytes whose first two bytes, F4 01, give 0x01F4 = 500 read low byte first, matching the
    // length. The data is kept whole.
    QByteArray raw(500, '\x10');
    raw[0] = char(0xF4);
    raw[1] = 0x01;
    QTest::newRow("raw with its size") << raw << 3 << 0;
    // A first byte that matches the size is not enough at 18 bytes: this input is refused.
    QByteArray tiny(18, '\0');
    tiny[0] = 18;
    QTest::newRow("raw of 18 bytes") << tiny << 4 << 0;
    QTest::newRow("empty") << QByteArray() << 4 << 0;
    QTest::newRow("text") << QByteArray("just some text that is no rhythm") << 4 << 0;
}

void UserDataFileFormats::rhythmKinds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(int, payloadOffset);
    QSharedPointer<file::AbstractFile> read;
    const int result = parse(data::RhythmDataCategory::instance(), bytes, &read);
    // The kind is checked even for refused input, so parse must hand back a RhythmDataFile after a
    // failed load too.
    QCOMPARE(int(read.dynamicCast<file::RhythmDataFile>()->kind), kind);
    QCOMPARE(result, int(kind == 4 ? FileResult::FormatError : FileResult::Success));
    QCOMPARE(read->isValid(), kind != 4);
    if (kind != 4)
        QCOMPARE(read->data, bytes.mid(payloadOffset));
}

void UserDataFileFormats::rawRhythmGetsWrappedHeader()
{
    // The current model's trailing blank does not reach the header: bytes 4 to 11 hold "Ferro-B2"
    // and byte 12 already starts the length. The 276-byte header plus 500 raw bytes make 776.
    filetest::CurrentKeyboard keyboard(data::Profile16Info::instance(), "Ferro-B2 ");
    QByteArray raw(500, '\x33');
    raw[0] = char(0xF4);
    raw[1] = 0x01;
    QSharedPointer<file::AbstractFile> rhythm = data::RhythmDataCategory::instance()->createFile();
    rhythm->setData(raw);
    QByteArray bytes;
    QCOMPARE(rhythm->serialise(bytes), int(FileResult::Success));
    QCOMPARE(bytes.size(), 776);
    QCOMPARE(bytes.left(12), QByteArray("ACZFFerro-B2"));
    QCOMPARE(bytes.mid(12, 2), QByteArray("\xF4\x01"));
    QCOMPARE(bytes.mid(14, 262), QByteArray(262, '\0'));
    QCOMPARE(bytes.mid(276), raw);

    QSharedPointer<file::AbstractFile> read;
    QCOMPARE(parse(data::RhythmDataCategory::instance(), bytes, &read), int(FileResult::Success));
    QCOMPARE(read->data, raw);

    // A plain rhythm is written as it is; anything else is not a rhythm to write.
    const QByteArray plain = QByteArray("AC07") + le32(12) + "data";
    rhythm->setData(plain);
    QCOMPARE(rhythm->serialise(bytes), int(FileResult::Success));
    QCOMPARE(bytes, plain);
    rhythm->setData("nonsense");
    QCOMPARE(rhythm->serialise(bytes), int(FileResult::FormatError));
}

void UserDataFileFormats::groupMembersBecomeMemberFiles()
{
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), "Ferro-B1");
    data::DataCategory *bank = data::RegistrationBankDataCategory::instance();
    QSharedPointer<file::AbstractFile> read;
    QCOMPARE(parse(bank, file::SampleDataFiles::fileBytes(bank, 2), &read), int(FileResult::Success));
    auto *bankFile = dynamic_cast<file::RegistrationBankDataFile *>(read.data());
    QVERIFY(bankFile);
    const auto members = bankFile->members();
    QSharedPointer<file::AbstractFile> member;
    QCOMPARE(members.size(), 8); // registrations per bank on platform 2
    for (int i = 0; i < members.size(); ++i) {
        // Sample bank 2 holds registration areas 16 to 23 (2 * 8 + i), so member 3 is area 19.
        // Member 6 is the exception and is empty.
        const QByteArray expected = i == 6 ? QByteArray()
                                           : file::SampleDataFiles::areaPayload(
                                                 data::RegistrationDataCategory::instance(), 2 * 8 + i);
        QCOMPARE(members.at(i).data, expected);
        QCOMPARE(members.at(i).version, 1);
        // Each member, behind the bank's model field, is a registration file of its own.
        QCOMPARE(parse(data::RegistrationDataCategory::instance(), bankFile->memberFileBytes(i), &member),
                 int(FileResult::Success));
        QCOMPARE(member->data, expected);
        QVERIFY(member->isValid());
    }
    QVERIFY(bankFile->memberFileBytes(8).isEmpty());
    QCOMPARE(file::MemberRecords::membersOf(read.data()).size(), 8);
    // member still holds the last registration parsed in the loop, member 7, and a registration
    // file has no members.
    QVERIFY(file::MemberRecords::membersOf(member.data()).isEmpty());
}

void UserDataFileFormats::backupLayout()
{
    filetest::CurrentKeyboard keyboard(data::Profile13Info::instance(), "Ferro-A1");
    data::DataCategory *all = data::AllDataCategory::instance();
    const QByteArray bytes = file::SampleDataFiles::fileBytes(all, 0);
    // 3723064 is a 24-byte header (model field, "DALH", four zero bytes) plus 3723040 bytes of
    // data, so everything after the header is data.
    QCOMPARE(bytes.size(), 3723064);
    QCOMPARE(bytes.left(24), QByteArray("Ferro-A1\0\0\0\0\0\0\0\0DALH\0\0\0\0", 24));
    QSharedPointer<file::AbstractFile> read;
    QCOMPARE(parse(all, bytes, &read), int(FileResult::Success));
    QCOMPARE(read->data.size(), 3723040);
    QVERIFY(read->isValid());
    // Area sizes other than the keyboard's make the backup unusable for a restore.
    auto backup = read.dynamicCast<file::AllDataFile>();
    // The total stays 3723040 but is given as one area instead of the keyboard's split, and that
    // alone makes the backup invalid.
    backup->setAreaSizes({3723040});
    QVERIFY(!backup->isValid());
}

QTEST_GUILESS_MAIN(UserDataFileFormats)
#include "tst_userdatafileformats.moc"
