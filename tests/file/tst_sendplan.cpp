// What a drop of files on the keyboard pane sends: which data goes to which area, and what is refused.
#include "filetest_helper.h"

#include "data/AreaRows.h"
#include "data/Profile13Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"
#include "file/FileResult.h"
#include "file/RegistrationBankDataFile.h"
#include "file/SampleDataFiles.h"
#include "file/SendPlan.h"
#include "file/MemberRecords.h"
#include "file/SongDataFile.h"
#include "song/SongConverter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using file::SendPlan;

class SendPlanTest : public QObject
{
    Q_OBJECT

private slots:
    void filesGoToConsecutiveRows();
    void bankSendsEachEntryToItsMemberArea();
    void songFileIsConvertedAndWrapped();
    void refusedFilesAreNamed();
};

namespace {
// Profile13 is the keyboard profile used by every test in this file.
data::KeyboardInfo *a1()
{
    return data::Profile13Info::instance();
}

// Returns the full path of the written file, or an empty string if opening fails or fewer bytes
// than given are written.
QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return f.fileName();
}
}

// Three rhythm files are dropped near the end of the rows. Each file that fits becomes a
// single-part send on the next row, and a file with no row left is only listed by name.
void SendPlanTest::filesGoToConsecutiveRows()
{
    filetest::CurrentKeyboard keyboard(a1(), "Ferro-A1");
    QTemporaryDir dir;
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    const data::AreaRows rows(a1(), rhythm);
    const QStringList paths{file::SampleDataFiles::write(rhythm, 0, QDir(dir.path())),
                            file::SampleDataFiles::write(rhythm, 1, QDir(dir.path())),
                            file::SampleDataFiles::write(rhythm, 2, QDir(dir.path()))};
    // An empty path would mean that a sample file could not be written.
    QVERIFY(!paths.contains(QString()));
    // Dropped on the last but one row: the third file has no area left.
    const SendPlan plan = SendPlan::build(rows, rhythm, rows.rowCount() - 2, paths, "Ferro-A1");
    QCOMPARE(plan.sends.size(), 2);
    for (const SendPlan::FileSend &send : plan.sends) {
        QVERIFY(!send.group);
        QCOMPARE(send.parts.size(), 1);
    }
    // For rhythms the row number is the area itself, so the two sends go to the last two areas.
    QCOMPARE(plan.sends.at(0).parts.at(0).area, rows.rowCount() - 2);
    QCOMPARE(plan.sends.at(1).parts.at(0).area, rows.rowCount() - 1);
    // The part carries the area payload of the sample, not the whole file.
    QCOMPARE(plan.sends.at(0).parts.at(0).bytes, file::SampleDataFiles::areaPayload(rhythm, 0));
    // unplaced holds bare file names, not full paths, and such a file is not counted as a problem.
    QCOMPARE(plan.unplaced, QStringList{QFileInfo(paths.at(2)).fileName()});
    QVERIFY(plan.problems.isEmpty());
}

// A bank file dropped on row 3 becomes one group send whose part k goes to area 3 * groupSize + k.
// For example, with a group size of 4 the parts go to areas 12 to 15.
void SendPlanTest::bankSendsEachEntryToItsMemberArea()
{
    filetest::CurrentKeyboard keyboard(a1(), "Ferro-A1");
    QTemporaryDir dir;
    const data::DataCategory *bank = data::RegistrationBankDataCategory::instance();
    const data::AreaRows rows(a1(), bank);
    const QString path = file::SampleDataFiles::write(bank, 0, QDir(dir.path()));
    QVERIFY(!path.isEmpty());
    file::RegistrationBankDataFile loaded;
    // A load result of 0 means the file was read, so its members give the expected parts.
    QCOMPARE(loaded.load(path), 0);

    const SendPlan plan = SendPlan::build(rows, bank, 3, {path}, "Ferro-A1");
    QVERIFY(plan.problems.isEmpty());
    QCOMPARE(plan.sends.size(), 1);
    const SendPlan::FileSend &send = plan.sends.first();
    QVERIFY(send.group);
    QCOMPARE(send.row, 3);
    // Every member goes to its own area as the keyboard stores it (the member's payload, no file
    // header); the sample bank's empty member is named with no bytes, so that it can be told apart.
    const QList<file::MemberRecords::Member> members = loaded.members();
    QCOMPARE(members.size(), rows.groupSize());
    QCOMPARE(send.parts.size(), members.size());
    qint64 total = 0;
    bool emptySeen = false;
    for (int k = 0; k < members.size(); ++k) {
        QCOMPARE(send.parts.at(k).area, 3 * rows.groupSize() + k);
        QCOMPARE(send.parts.at(k).bytes, members.at(k).data);
        total += members.at(k).data.size();
        emptySeen = emptySeen || members.at(k).data.isEmpty();
    }
    QVERIFY(emptySeen);
    // bytes() adds up the part sizes, and the empty member contributes 0.
    QCOMPARE(send.bytes(), total);
}

void SendPlanTest::songFileIsConvertedAndWrapped()
{
    filetest::CurrentKeyboard keyboard(a1(), "Ferro-A1");
    QTemporaryDir dir;
    // A small MIDI file built in place, so the test depends on no file outside it.
    const QByteArray midi = QByteArray::fromHex("4D54686400000006000000010060"
                                                "4D54726B0000000C" "00903C64" "6080" "3C00" "00FF2F00");
    const QString path = writeBytes(dir, "Tune.MID", midi);
    const data::AreaRows rows(a1(), data::SongDataCategory::instance());
    const SendPlan plan = SendPlan::build(rows, data::SongDataCategory::instance(), 0, {path}, "Ferro-A1");
    QVERIFY(plan.problems.isEmpty());
    QCOMPARE(plan.sends.size(), 1);
    // The conversion is run again directly so that the planned bytes can be compared with its
    // song.
    const song::SongConverter::Output converted = song::SongConverter::convertFile(path);
    QCOMPARE(converted.result, 0);
    // The converted song itself, checked as a wrapped Song file but sent without the wrapping.
    QCOMPARE(plan.sends.at(0).parts.at(0).bytes, converted.song);

    // The same file on a rhythm area is not a song to convert: it is an unreadable rhythm.
    const SendPlan onRhythm = SendPlan::build(data::AreaRows(a1(), data::RhythmDataCategory::instance()),
                                              data::RhythmDataCategory::instance(), 0, {path}, "Ferro-A1");
    // On a rhythm row the .MID file yields no send and exactly one problem.
    QCOMPARE(onRhythm.sends.size(), 0);
    QCOMPARE(onRhythm.problems.size(), 1);
}

// The three refused files each yield a problem, in drop order, carrying the file name and a
// FileResult code.
void SendPlanTest::refusedFilesAreNamed()
{
    filetest::CurrentKeyboard keyboard(a1(), "Ferro-A1");
    QTemporaryDir dir;
    const data::DataCategory *song = data::SongDataCategory::instance();
    const data::AreaRows rows(a1(), song);
    const QStringList paths{writeBytes(dir, "Format2.mid", QByteArray::fromHex("4D54686400000006000200010060")),
                            dir.filePath("Missing.CMF"), writeBytes(dir, "Empty.mid", QByteArray())};
    const SendPlan plan = SendPlan::build(rows, song, 0, paths, "Ferro-A1");
    QCOMPARE(plan.sends.size(), 0);
    QCOMPARE(plan.problems.size(), 3);
    QCOMPARE(plan.problems.at(0).fileName, QString("Format2.mid"));
    QCOMPARE(plan.problems.at(0).fileResult, int(file::FileResult::FormatError));
    // The file that does not exist is reported as CannotRead.
    QCOMPARE(plan.problems.at(1).fileResult, int(file::FileResult::CannotRead));
    // The empty file is reported by name; its code is not checked here.
    QCOMPARE(plan.problems.at(2).fileName, QString("Empty.mid"));
}

QTEST_GUILESS_MAIN(SendPlanTest)
#include "tst_sendplan.moc"
