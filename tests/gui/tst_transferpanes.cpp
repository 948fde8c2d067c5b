// The Transfer page's two panes against the simulated keyboard on the virtual bus: files dropped on
// the keyboard pane are sent (songs converted first), areas dropped on the computer pane are
// received and written under their names, and a failure writes nothing.
#include "common/SmallMidiFile.h"
#include "gui_test_helper.h"

#include "VirtualKeyboard.h"
#include "app/Settings.h"
#include "app/Timing.h"
#include "comm/AreaData.h"
#include "comm/CommandErrorCode.h"
#include "comm/KeyboardCommunicator.h"
#include "data/DataPackage.h"
#include "data/KeyboardInfo.h"
#include "data/Profile13Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/MemberRecords.h"
#include "file/SampleDataFiles.h"
#include "gui/AreaDragKeys.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/DataReplaceUserConfirmChecker.h"
#include "gui/KeyboardTreeView.h"
#include "gui/MessageDialog.h"
#include "gui/PcTreeView.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBackend.h"
#include "midi/backend/VirtualBus.h"
#include "song/SongConverter.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace qel::vkpr;
using gui::KeyboardTreeView;


namespace {

// Category numbers of the simulated Ferro-A1's memory, as passed to sim::Memory and carried in
// comm::AreaData.
constexpr int rhythmCategory = 30;
constexpr int songCategory = 36;
constexpr int registrationCategory = 45;
// Upper bound in milliseconds for every wait on the keyboard or a pane in this file.
constexpr int waitMs = 20000;

// The caller owns the returned mime data; the tests hold it in a unique_ptr so it lives through
// the drop.
QMimeData *uriList(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime->setUrls(urls);
    return mime;
}


}

// One simulated Ferro-A1 and one communicator serve every test. init gives each test fresh data
// folders, a fresh box recorder and empty rhythm, song and registration areas on the keyboard.
class TransferPanes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rowsLoadLazily();
    void onlyRowsNearTheVisibleOnesLoad();
    void answerForAnotherCategoryChangesNothing();
    void dropOnKeyboardSendsAndRefreshesRow();
    void occupiedAreaAsksBeforeReplacing_data();
    void occupiedAreaAsksBeforeReplacing();
    void bankDropReplacesTheWholeBank_data();
    void bankDropReplacesTheWholeBank();
    void uriListOfTwoFilesIsOneBatch();
    void dataPackageItemsGoWhereTheySay();
    void midiFileOnSongAreaIsConvertedThenSent();
    void unreadableFileSendsNothing();
    void areaDroppedOnComputerPaneIsWritten_data();
    void areaDroppedOnComputerPaneIsWritten();
    void bankWrittenAfterItsLastMember_data();
    void bankWrittenAfterItsLastMember();
    void folderThatTakesNoFilesReceivesNothing_data();
    void folderThatTakesNoFilesReceivesNothing();
    void failingReceiveWritesNothing_data();
    void failingReceiveWritesNothing();
    void computerPaneSortsNaturally();

private:
    bool waitForRow(KeyboardTreeView &view, int row, const QString &text);
    // Shows the keyboard pane on screen (rows load only when visible) with a category.
    bool showPane(KeyboardTreeView &view, const data::DataCategory *category, const QSize &size = QSize(400, 600));
    QString writeSample(const data::DataCategory *category, int index);

    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<comm::KeyboardCommunicator> communicator;
    // Each test gets a new folder, so files written by one test never show up in another test's
    // listing.
    std::unique_ptr<QTemporaryDir> folder;   // the main data folder
    // Sample files come from this folder, not the main data folder, as if dragged in from
    // elsewhere.
    std::unique_ptr<QTemporaryDir> outside;  // files dragged in from elsewhere
    // It is recreated in init and dropped in cleanup, so box counts start at zero in every test.
    std::unique_ptr<BoxRecorder> boxes;
};

void TransferPanes::initTestCase()
{
    // Registering the type lets QSignalSpy record the error code argument of notifyError;
    // failingReceiveWritesNothing reads that argument back with value<>().
    qRegisterMetaType<comm::CommandErrorCode::T>();
    etc::Timing::current().scale(0.05);
    midi::VirtualBus::instance().clear();
    midi::MidiBackend::setCurrent(std::make_shared<midi::VirtualBackend>());
    QString error;
    keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-A1"), sim::VirtualKeyboard::DefaultPortName, &error);
    QVERIFY2(keyboard, qPrintable(error));
    communicator = std::make_unique<comm::KeyboardCommunicator>();
    QVERIFY(communicator->isConnected());
    // The Ferro-A1 uses the Profile13 layout; both are set before any pane or sample file is made.
    data::KeyboardInfo::setCurrentProfile(data::Profile13Info::instance());
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-A1"));
}

void TransferPanes::cleanupTestCase()
{
    communicator.reset();
    keyboard.reset();
    midi::MidiBackend::setCurrent(nullptr);
    etc::Timing::current().reset();
}

void TransferPanes::init()
{
    folder = std::make_unique<QTemporaryDir>();
    outside = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid() && outside->isValid());
    etc::Settings::instance()->mainDataDirectory = folder->path();
    // Drops any fault a failed test left behind, since the keyboard is shared by all tests.
    keyboard->keyboard().clearFaults();
    keyboard->keyboard().editMemory([](sim::Memory &memory) {
        // Empties every area of the three categories the tests use, walking the areas until
        // hasArea reports none left.
        for (int category : {rhythmCategory, songCategory, registrationCategory}) {
            for (int area = 0; memory.hasArea(category, area); ++area)
                memory.erase(category, area);
        }
    });
    boxes = std::make_unique<BoxRecorder>();
}

void TransferPanes::cleanup()
{
    boxes.reset();
}

// Both sides are trimmed, so a padded "Bossa Nova   " matches "Bossa Nova". A QString() target
// waits for an empty area's row to finish loading.
bool TransferPanes::waitForRow(KeyboardTreeView &view, int row, const QString &text)
{
    // The keyboard pads names with blanks; the pane shows them as they come.
    return QTest::qWaitFor([&] { return view.rowText(row).trimmed() == text.trimmed(); }, waitMs);
}

bool TransferPanes::showPane(KeyboardTreeView &view, const data::DataCategory *category, const QSize &size)
{
    // The communicator must be set before reload, because reload starts the area requests through
    // it.
    view.setCommunicator(communicator.get());
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return false;
    // The reload comes after the window is exposed, so the first visible rows can start loading
    // right away.
    view.reload(category);
    return true;
}

QString TransferPanes::writeSample(const data::DataCategory *category, int index)
{
    // Returns the written path, or an empty string if the sample could not be written.
    return file::SampleDataFiles::write(category, index, QDir(outside->path()));
}

void TransferPanes::rowsLoadLazily()
{
    keyboard->keyboard().editMemory([](sim::Memory &memory) {
        memory.store(rhythmCategory, 1, QByteArray(300, 'r'), QStringLiteral("Bossa Nova"));
    });
    KeyboardTreeView view;
    QVERIFY(showPane(view, data::RhythmDataCategory::instance()));
    // Right after reload no row has been fetched yet, but the model already has one row per area.
    QCOMPARE(view.rowText(0), QString(KeyboardTreeView::loadingText));
    QCOMPARE(view.areaModel()->rowCount(), 10);
    // The area column counts from 1, so row 3 shows "4".
    QCOMPARE(view.rowText(3, KeyboardTreeView::AreaColumn), QString("4"));
    QVERIFY(waitForRow(view, 1, "Bossa Nova"));
    // The size column shows the stored payload's length, here 300 bytes.
    QCOMPARE(view.rowText(1, KeyboardTreeView::SizeColumn), QString("300"));
    QVERIFY(waitForRow(view, 0, QString()));

    // A bank row shows its fixed name with the sum of its registrations, or nothing when all are empty.
    keyboard->keyboard().editMemory([](sim::Memory &memory) {
        // Registrations 5 and 6 both belong to bank row 1, so that row shows 100 + 20 = 120 bytes
        // under the name "Bank 2".
        memory.store(registrationCategory, 5, QByteArray(100, 'a'), QStringLiteral("R6"));
        memory.store(registrationCategory, 6, QByteArray(20, 'b'), QStringLiteral("R7"));
    });
    view.reload(data::RegistrationBankDataCategory::instance());
    QVERIFY(waitForRow(view, 1, "Bank 2"));
    QCOMPARE(view.rowText(1, KeyboardTreeView::SizeColumn), QString("120"));
    QVERIFY(waitForRow(view, 0, QString()));
}

void TransferPanes::onlyRowsNearTheVisibleOnesLoad()
{
    // 32 registration rows in a viewport that shows a few of them.
    KeyboardTreeView view;
    // A 120-pixel-high viewport shows only a few of the 32 rows.
    QVERIFY(showPane(view, data::RegistrationDataCategory::instance(), QSize(300, 120)));
    const int rows = view.areaModel()->rowCount();
    QCOMPARE(rows, 32);
    QVERIFY(waitForRow(view, 0, QString()));
    // The row under the bottom pixel of the viewport is the last one visible.
    const int lastVisible = view.indexAt(QPoint(0, view.viewport()->height() - 1)).row();
    // There must be at least seven rows after the last visible one for the check below to tell
    // loaded rows from unloaded ones.
    QVERIFY(lastVisible > 0 && lastVisible + 6 < rows);
    // Rows up to five past the last visible one load, for example rows 4 to 8 when row 3 is the
    // last visible.
    QVERIFY(waitForRow(view, lastVisible + 5, QString()));
    // After three load delays a row that was going to load would have done so; row lastVisible + 6
    // and the last row still show the loading text.
    QTest::qWait(3 * KeyboardTreeView::loadDelayMs);
    QCOMPARE(view.rowText(lastVisible + 6), QString(KeyboardTreeView::loadingText));
    QCOMPARE(view.rowText(rows - 1), QString(KeyboardTreeView::loadingText));

    // Scrolled to the end, the last rows load.
    view.scrollToBottom();
    QVERIFY(waitForRow(view, rows - 1, QString()));
}

void TransferPanes::answerForAnotherCategoryChangesNothing()
{
    KeyboardTreeView view;
    QVERIFY(showPane(view, data::RhythmDataCategory::instance()));
    QVERIFY(waitForRow(view, 0, QString()));
    // The answer is built by hand and fed straight to the pane, as if a request for a song area
    // had just finished.
    comm::AreaData stale;
    stale.category = songCategory;
    stale.area = 0;
    stale.occupied = true;
    stale.name = QStringLiteral("Old Song");
    stale.size = 10;
    // The pane shows rhythms, so a song category answer leaves row 0 empty even though the area
    // numbers match.
    view.onFinishAreaDataLoad(QVariant::fromValue(stale));
    QCOMPARE(view.rowText(0), QString());
    // The same answer for the shown category fills the row.
    stale.category = rhythmCategory;
    view.onFinishAreaDataLoad(QVariant::fromValue(stale));
    QCOMPARE(view.rowText(0), QString("Old Song"));
}

void TransferPanes::dropOnKeyboardSendsAndRefreshesRow()
{
    const QString path = writeSample(data::RhythmDataCategory::instance(), 0);
    QVERIFY(!path.isEmpty());
    // The prepared payload is what the keyboard should hold after the drop; a result of 0 means
    // the file was accepted.
    file::AbstractFile::Prepared expected =
        file::AbstractFile::prepareForSending(data::RhythmDataCategory::instance(), "Ferro-A1", path);
    QCOMPARE(expected.result, 0);

    KeyboardTreeView view;
    QVERIFY(showPane(view, data::RhythmDataCategory::instance()));
    // The drop goes to row 2, so that row must have finished loading first.
    QVERIFY(waitForRow(view, 2, QString()));

    QSignalSpy finished(&view, &KeyboardTreeView::commandFinished);
    QSignalSpy errors(&view, &KeyboardTreeView::notifyError);
    std::unique_ptr<QMimeData> mime(uriList({path}));
    drop(&view, mime.get(), view.visualRect(view.areaModel()->index(2, 1)).center());
    // The row changes to the queued text during the drop itself, before any MIDI has been
    // exchanged.
    QCOMPARE(view.rowText(2), QString(KeyboardTreeView::queuedText));
    QVERIFY(finished.wait(waitMs));
    // If an error was reported, the message shows its first code.
    QVERIFY2(errors.isEmpty(), qPrintable(QString::number(errors.value(0).value(0).toInt())));

    const sim::Area area = keyboard->keyboard().memory().area(rhythmCategory, 2);
    QVERIFY(area.occupied);
    QCOMPARE(area.data, expected.file->data);
    // The row is asked again and shows what the keyboard now holds.
    QVERIFY(waitForRow(view, 2, area.name.left(13)));
    // The simulator recorded no breach of the protocol during the send.
    QVERIFY(keyboard->keyboard().violations().isEmpty());
}

void TransferPanes::occupiedAreaAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TransferPanes::occupiedAreaAsksBeforeReplacing()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QByteArray old(200, 'o');
    // The area already holds 200 bytes, so the checker has to ask before replacing it.
    keyboard->keyboard().editMemory([&](sim::Memory &memory) { memory.store(rhythmCategory, 3, old, "Old One"); });
    const QString path = writeSample(data::RhythmDataCategory::instance(), 3);
    boxes->setAnswer([answer](QMessageBox &) { return answer; });

    // The pane is never shown; sendFiles goes to row 3 directly, and the question comes from the
    // attached checker.
    gui::DataReplaceUserConfirmChecker checker;
    KeyboardTreeView view;
    view.setCommunicator(communicator.get());
    view.setReplaceChecker(&checker);
    view.reload(data::RhythmDataCategory::instance());
    QSignalSpy finished(&view, &KeyboardTreeView::commandFinished);
    QSignalSpy errors(&view, &KeyboardTreeView::notifyError);
    view.sendFiles(3, {path});
    QVERIFY(finished.wait(waitMs));
    QVERIFY(errors.isEmpty());
    // Exactly one question is asked, whatever the answer.
    QCOMPARE(boxes->boxes.size(), 1);
    QVERIFY(boxes->texts().first().startsWith("Replace "));
    const QByteArray now = keyboard->keyboard().memory().area(rhythmCategory, 3).data;
    // The area changes only with Yes; with No the old 200 bytes stay.
    QCOMPARE(now != old, replaced);
}

void TransferPanes::bankDropReplacesTheWholeBank_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TransferPanes::bankDropReplacesTheWholeBank()
{
    QFETCH(int, answer);
    const data::DataCategory *bank = data::RegistrationBankDataCategory::instance();
    // Bank row 2 covers registrations 2n to 3n − 1, where n is the registrations per bank.
    const int n = data::Profile13Info::instance()->registrationsPerBank();
    const int first = 2 * n;
    // Each old registration differs in both length and content (30 + i bytes of 'p' + i), so a
    // replaced member is never mistaken for an old one.
    auto oldData = [](int i) { return QByteArray(30 + i, char('p' + i)); };
    keyboard->keyboard().editMemory([&](sim::Memory &memory) {
        for (int i = 0; i < n; ++i)
            memory.store(registrationCategory, first + i, oldData(i), QString("Old%1").arg(i));
    });
    // The sample bank leaves one registration empty, which this program cannot clear.
    const QString path = writeSample(bank, 0);
    QList<file::MemberRecords::Member> members;
    {
        const file::AbstractFile::Prepared prepared = file::AbstractFile::prepareForSending(bank, "Ferro-A1", path);
        QCOMPARE(prepared.result, 0);
        QCOMPARE(file::MemberRecords::check(bank, prepared.file->data, &members), 0);
    }
    int empty = -1;
    // When more than one member is empty, this keeps the last one; the sample bank is expected to
    // have one.
    for (int i = 0; i < members.size(); ++i)
        if (members.at(i).data.isEmpty())
            empty = i;
    QVERIFY(empty >= 0);
    // Only the question gets the row's answer; the notice shown after a Yes is acknowledged with
    // Ok.
    boxes->setAnswer([answer](QMessageBox &box) {
        return box.icon() == QMessageBox::Question ? answer : int(QMessageBox::Ok);
    });

    gui::DataReplaceUserConfirmChecker checker;
    KeyboardTreeView view;
    view.setReplaceChecker(&checker);
    QVERIFY(showPane(view, bank));
    QSignalSpy errors(&view, &KeyboardTreeView::notifyError);
    std::unique_ptr<QMimeData> mime(uriList({path}));
    drop(&view, mime.get(), view.visualRect(view.areaModel()->index(2, 1)).center());
    // The row shows the queued text before the question is even answered.
    QCOMPARE(view.rowText(2), QString(KeyboardTreeView::queuedText));
    const QString fileName = QFileInfo(path).fileName();
    // Answered once for the whole bank; a yes ends with the registration that kept its data named.
    QVERIFY(QTest::qWaitFor([&] { return boxes->boxes.size() == (answer == QMessageBox::Yes ? 2 : 1); }, waitMs));
    // The row had not loaded its name yet: the question names the bank and the file.
    QCOMPARE(boxes->texts().first(), QString("Replace Registration Bank 3 with %1,\nSure?").arg(fileName));
    if (answer == QMessageBox::Yes)
        QCOMPARE(boxes->texts().last(),
                 QString("Members Not Cleared\nRegistration %1 in Bank 3 (empty in %2)").arg(empty + 1).arg(fileName));
    QVERIFY(waitForRow(view, 2, "Bank 3"));
    QVERIFY(errors.isEmpty());
    const sim::Memory memory = keyboard->keyboard().memory();
    // After a Yes, every member except the empty one is replaced; that registration keeps its old
    // data. After a No, all of them keep their old data.
    for (int i = 0; i < n; ++i) {
        const bool replaced = answer == QMessageBox::Yes && i != empty;
        QCOMPARE(memory.area(registrationCategory, first + i).data, replaced ? members.at(i).data : oldData(i));
    }
    // The short wait makes sure no late box follows the ones counted.
    QTest::qWait(100);
    QCOMPARE(boxes->boxes.size(), answer == QMessageBox::Yes ? 2 : 1);
    QVERIFY(keyboard->keyboard().violations().isEmpty());
}

void TransferPanes::uriListOfTwoFilesIsOneBatch()
{
    const QStringList paths{writeSample(data::RhythmDataCategory::instance(), 1),
                            writeSample(data::RhythmDataCategory::instance(), 2)};
    QVERIFY(!paths.contains(QString()));

    KeyboardTreeView view;
    QVERIFY(showPane(view, data::RhythmDataCategory::instance()));
    // The drop covers rows 5 and 6; waiting for row 6 means both have loaded.
    QVERIFY(waitForRow(view, 6, QString()));

    // Wired as the window wires its panes.
    gui::CommandProgressIndicator panel;
    connect(&view, &KeyboardTreeView::commandStarted, &panel, qOverload<const QVariant &>(&gui::CommandProgressIndicator::start));
    connect(&view, &KeyboardTreeView::commandProgress, &panel, qOverload<int, int>(&gui::CommandProgressIndicator::setProgressValue));
    connect(&view, &KeyboardTreeView::commandFinished, &panel, &gui::CommandProgressIndicator::incrementCommandCountCurrent);
    connect(&view, &KeyboardTreeView::newCommandRegistered, &panel, &gui::CommandProgressIndicator::incrementCommandCountMax);
    QSignalSpy shown(&panel, &gui::CommandProgressIndicator::showed);
    QSignalSpy hidden(&panel, &gui::CommandProgressIndicator::hided);
    QSignalSpy registered(&view, &KeyboardTreeView::newCommandRegistered);
    QSignalSpy finished(&view, &KeyboardTreeView::commandFinished);

    std::unique_ptr<QMimeData> mime(uriList(paths));
    drop(&view, mime.get(), view.visualRect(view.areaModel()->index(5, 1)).center());
    // Both are queued before either has run.
    QCOMPARE(registered.count(), 2);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(view.rowText(5), QString(KeyboardTreeView::queuedText));
    // The second file of the drop goes to the row after the target, row 6.
    QCOMPARE(view.rowText(6), QString(KeyboardTreeView::queuedText));

    QVERIFY(QTest::qWaitFor([&] { return finished.count() == 2; }, waitMs));
    // The panel shows once and hides once for the two files, so they ran as one batch, not two.
    QVERIFY(hidden.wait(waitMs));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(hidden.count(), 1);
    const sim::Memory memory = keyboard->keyboard().memory();
    for (int i = 0; i < 2; ++i) {
        const file::AbstractFile::Prepared prepared =
            file::AbstractFile::prepareForSending(data::RhythmDataCategory::instance(), "Ferro-A1", paths.at(i));
        // File i of the drop lands in area 5 + i, in the order the URIs were listed.
        QCOMPARE(memory.area(rhythmCategory, 5 + i).data, prepared.file->data);
    }
}

void TransferPanes::dataPackageItemsGoWhereTheySay()
{
    const data::DataCategory *bank = data::RegistrationBankDataCategory::instance();
    const QString rhythm = writeSample(data::RhythmDataCategory::instance(), 1);
    const QString bankFile = writeSample(bank, 0);
    QVERIFY(!rhythm.isEmpty() && !bankFile.isEmpty());
    const auto payload = [](const data::DataCategory *category, const QString &path) {
        return file::AbstractFile::prepareForSending(category, "Ferro-A1", path).file->data;
    };
    QList<file::MemberRecords::Member> members;
    // The bank's members are worked out first, to check what each registration holds once the
    // package has been applied.
    QCOMPARE(file::MemberRecords::check(bank, payload(bank, bankFile), &members), 0);
    // One item named within the package's folder, one by its full path (a bank, in a category not
    // shown), and one for an area this keyboard does not have.
    data::DataPackage package;
    package.setWorkingFolder(outside->path());
    package.append({data::RhythmDataCategory::instance(), QFileInfo(rhythm).fileName(), 4});
    package.append({bank, bankFile, 1});
    package.append({data::RhythmDataCategory::instance(), QStringLiteral("Far.AC7"), 10000});

    KeyboardTreeView view;
    QVERIFY(showPane(view, data::RhythmDataCategory::instance()));
    QVERIFY(waitForRow(view, 4, QString()));
    QSignalSpy errors(&view, &KeyboardTreeView::notifyError);
    view.applyDataPackage(&package);
    // The rhythm item's row is queued as soon as the package is applied, while the bank's rows are
    // not on screen.
    QCOMPARE(view.rowText(4), QString(KeyboardTreeView::queuedText));
    // The item for area 10000 is not sent. It is reported in one box, while the other two items
    // still go.
    QCOMPARE(boxes->boxes.size(), 1);
    QVERIFY2(boxes->texts().first().contains(QStringLiteral("not sent")), qPrintable(boxes->texts().first()));

    const QByteArray rhythmData = payload(data::RhythmDataCategory::instance(), rhythm);
    const int n = data::Profile13Info::instance()->registrationsPerBank();
    // Each poll takes a fresh copy of the memory. It checks the rhythm in area 4 and bank item 1's
    // members in registrations n to 2n − 1.
    const auto arrived = [&] {
        const sim::Memory memory = keyboard->keyboard().memory();
        bool all = memory.area(rhythmCategory, 4).data == rhythmData;
        for (int i = 0; i < n; ++i)
            all = all && memory.area(registrationCategory, n + i).data == members.at(i).data;
        return all;
    };
    QVERIFY(QTest::qWaitFor(arrived, waitMs));
    QVERIFY(waitForRow(view, 4, keyboard->keyboard().memory().area(rhythmCategory, 4).name.left(13)));
    QVERIFY(errors.isEmpty());
    QVERIFY(keyboard->keyboard().violations().isEmpty());
}

void TransferPanes::midiFileOnSongAreaIsConvertedThenSent()
{
    const QString path = QDir(outside->path()).filePath("Tune.mid");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(testsupport::smallMidiFile());
    }
    // The test converts the MIDI file separately, to know the song bytes the keyboard should end
    // up with.
    const song::SongConverter::Output converted = song::SongConverter::convertFile(path);
    QCOMPARE(converted.result, 0);

    KeyboardTreeView view;
    QVERIFY(showPane(view, data::SongDataCategory::instance()));
    QVERIFY(waitForRow(view, 1, QString()));

    QSignalSpy finished(&view, &KeyboardTreeView::commandFinished);
    std::unique_ptr<QMimeData> mime(uriList({path}));
    drop(&view, mime.get(), view.visualRect(view.areaModel()->index(1, 1)).center());
    QVERIFY(finished.wait(waitMs));
    // The keyboard stores the song itself, as it would from any Song file: no file wrapping.
    QCOMPARE(keyboard->keyboard().memory().area(songCategory, 1).data, converted.song);

    // A broken MIDI file is refused with the file's name and sends nothing.
    const QString broken = QDir(outside->path()).filePath("Broken.mid");
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A file that starts like a MIDI header but holds nothing valid after it.
        f.write("MThd garbage");
    }
    // The spy is made after the first drop, so it counts only what the broken file registers.
    QSignalSpy registered(&view, &KeyboardTreeView::newCommandRegistered);
    std::unique_ptr<QMimeData> second(uriList({broken}));
    drop(&view, second.get(), view.visualRect(view.areaModel()->index(3, 1)).center());
    QVERIFY(QTest::qWaitFor([&] { return !boxes->boxes.isEmpty(); }, waitMs));
    QCOMPARE(boxes->texts().last(), QString("File Format Error\nBroken.mid: is not a valid SONG file"));
    // The refusal comes before any command is queued, and song area 3 stays empty.
    QCOMPARE(registered.count(), 0);
    QVERIFY(!keyboard->keyboard().memory().area(songCategory, 3).occupied);
}

void TransferPanes::unreadableFileSendsNothing()
{
    // A file that is not a rhythm file: reported by name, nothing queued.
    const QString path = QDir(outside->path()).filePath("notes.AC7");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("xyz");
    }
    KeyboardTreeView view;
    // The pane is never shown; sendFiles goes to row 0 directly, and the file is refused before
    // any command is queued.
    view.setCommunicator(communicator.get());
    view.reload(data::RhythmDataCategory::instance());
    QSignalSpy registered(&view, &KeyboardTreeView::newCommandRegistered);
    view.sendFiles(0, {path});
    QVERIFY(QTest::qWaitFor([&] { return !boxes->boxes.isEmpty(); }, waitMs));
    // The box text is the error's title, a newline, then the file name with the reason.
    QCOMPARE(boxes->texts().last(), QString("File Format Error\nnotes.AC7: is not a valid RHYTHM file"));
    QCOMPARE(registered.count(), 0);
}

void TransferPanes::areaDroppedOnComputerPaneIsWritten_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("areaName");
    // When this is set, the file is created with known bytes, to check that it is never
    // overwritten.
    QTest::addColumn<QString>("existing");  // a file already in the folder, or empty
    QTest::addColumn<QString>("expected");
    // The spaces around the area name are trimmed, and the rhythm suffix is added.
    QTest::newRow("rhythm name trimmed") << rhythmCategory << "  Funky Beat  " << "" << "Funky Beat.AC7";
    // A name that is taken gets " (2)" before the suffix, and the existing file keeps its bytes.
    QTest::newRow("never overwrites") << rhythmCategory << "Funky Beat" << "Funky Beat.AC7" << "Funky Beat (2).AC7";
    QTest::newRow("song named from the area") << songCategory << "My Song" << "" << "My Song.CMF";
    // In "../evil", the first dot and the slash each become "_" while the second dot stays. The
    // result has no separator and no leading dot, and it is written inside the main folder.
    QTest::newRow("path in the name stays inside") << rhythmCategory << "../evil" << "" << "_._evil.AC7";
    // The name "con" gets "_" appended, and a song area gets the CMF suffix.
    QTest::newRow("device name") << songCategory << "con" << "" << "con_.CMF";
}

void TransferPanes::areaDroppedOnComputerPaneIsWritten()
{
    QFETCH(int, category);
    QFETCH(QString, areaName);
    QFETCH(QString, existing);
    QFETCH(QString, expected);
    // Maps the row's category number back to its DataCategory, which gives the file class used to
    // read the result back.
    const data::DataCategory *dataCategory = data::DataCategory::categoryForNumber(category);
    const QByteArray payload = file::SampleDataFiles::areaPayload(dataCategory, 0);
    // The area with the row's name is stored in area 4, which is the area named in the drag below.
    keyboard->keyboard().editMemory([&](sim::Memory &memory) { memory.store(category, 4, payload, areaName); });
    const QDir dir(folder->path());
    QByteArray untouched("keep me");
    if (!existing.isEmpty()) {
        QFile f(dir.filePath(existing));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(untouched);
    }

    gui::PcTreeView pane;
    pane.setCommunicator(communicator.get());
    pane.resize(400, 300);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.reload(dataCategory);
    QSignalSpy written(&pane, &gui::PcTreeView::fileWritten);
    QSignalSpy registered(&pane, &gui::PcTreeView::newCommandRegistered);
    // The mime data looks as if area 4 had been dragged from the keyboard pane; it is dropped
    // anywhere in the computer pane.
    std::unique_ptr<QMimeData> mime(gui::AreaDragKeys::encode({{dataCategory, 4}}));
    drop(&pane, mime.get(), QPoint(10, 10));
    // The receive command is registered during the drop itself.
    QCOMPARE(registered.count(), 1);
    QVERIFY(written.wait(waitMs));

    // The first argument of fileWritten is the full path of the written file.
    const QString path = written.value(0).value(0).toString();
    QCOMPARE(QFileInfo(path).absolutePath(), dir.absolutePath());
    QCOMPARE(QFileInfo(path).fileName(), expected);
    QSharedPointer<file::AbstractFile> readBack = dataCategory->createFile();
    QCOMPARE(readBack->load(path), 0);
    QCOMPARE(readBack->data, payload);
    if (!existing.isEmpty()) {
        QFile f(dir.filePath(existing));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), untouched);
    }
    // Nothing else was left behind (no temporary or partial file), and the pane lists the file.
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    files.removeAll(existing);
    QCOMPARE(files, QStringList{expected});
    QVERIFY(pane.shownFileNames().contains(expected));
}

void TransferPanes::bankWrittenAfterItsLastMember_data()
{
    // The keyboard refuses to send an empty area; an empty member is still part of its bank.
    QTest::addColumn<int>("emptyMember");
    // −1 matches no member, so every registration holds data.
    QTest::newRow("every registration stored") << -1;
    QTest::newRow("first registration empty") << 0;
    QTest::newRow("last registration empty") << data::Profile13Info::instance()->registrationsPerBank() - 1;
}

void TransferPanes::bankWrittenAfterItsLastMember()
{
    QFETCH(int, emptyMember);
    const data::DataCategory *bank = data::RegistrationBankDataCategory::instance();
    const int n = data::Profile13Info::instance()->registrationsPerBank();
    // Each member differs in length and content (50 + i bytes of 'a' + i), so a member read back
    // in the wrong slot fails the check.
    auto memberData = [](int i) { return QByteArray(50 + i, char('a' + i)); };
    keyboard->keyboard().editMemory([&](sim::Memory &memory) {
        for (int i = 0; i < n; ++i) {
            if (i != emptyMember)
                memory.store(registrationCategory, 2 * n + i, memberData(i), QString("R%1").arg(i));
        }
    });
    // The keyboard's summary adds up over the whole run, so start requests are counted from this
    // point.
    const int startsSeen = keyboard->keyboard().summary().count(QStringLiteral("in:SBS"));
    gui::PcTreeView pane;
    pane.setCommunicator(communicator.get());
    pane.resize(400, 300);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.reload(bank);
    QSignalSpy written(&pane, &gui::PcTreeView::fileWritten);
    QSignalSpy finished(&pane, &gui::PcTreeView::commandFinished);
    QSignalSpy errors(&pane, &gui::PcTreeView::notifyError);
    // The drag names bank row 2, so the pane receives all n of its registrations.
    std::unique_ptr<QMimeData> mime(gui::AreaDragKeys::encode({{bank, 2}}));
    drop(&pane, mime.get(), QPoint(10, 10));
    QVERIFY(written.wait(waitMs));
    // Every member reports finished, the empty one included, although the keyboard is never asked
    // to send it.
    QCOMPARE(finished.count(), n);
    QCOMPARE(errors.count(), 0);
    // No transfer was started for the empty member.
    QCOMPARE(keyboard->keyboard().summary().count(QStringLiteral("in:SBS")) - startsSeen, emptyMember < 0 ? n : n - 1);
    // The file name is made from the model and the 1-based bank number: row 2 gives "03".
    QCOMPARE(QFileInfo(written.value(0).value(0).toString()).fileName(), QString("Ferro-A1_RegistBank_03.RBK"));
    QSharedPointer<file::AbstractFile> readBack = bank->createFile();
    QCOMPARE(readBack->load(written.value(0).value(0).toString()), 0);
    QList<file::MemberRecords::Member> members;
    QCOMPARE(file::MemberRecords::check(bank, readBack->data, &members), 0);
    QCOMPARE(members.size(), n);
    for (int i = 0; i < n; ++i)
        QCOMPARE(members.at(i).data, i == emptyMember ? QByteArray() : memberData(i));
}

void TransferPanes::folderThatTakesNoFilesReceivesNothing_data()
{
    QTest::addColumn<QString>("mainFolder");
    // A relative name, resolved under the outside folder; the folder itself does not exist.
    QTest::newRow("missing") << "missing/folder";
    QTest::newRow("a file, not a folder") << "plain.txt";
    QTest::newRow("not set") << "";
}

void TransferPanes::folderThatTakesNoFilesReceivesNothing()
{
    QFETCH(QString, mainFolder);
    // An empty file, so the "a file, not a folder" row points the setting at it.
    QFile plain(QDir(outside->path()).filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // An empty row leaves the setting unset instead of pointing it at the outside folder.
    etc::Settings::instance()->mainDataDirectory =
        mainFolder.isEmpty() ? QString() : QDir(outside->path()).filePath(mainFolder);
    keyboard->keyboard().editMemory([](sim::Memory &memory) {
        memory.store(rhythmCategory, 0, file::SampleDataFiles::areaPayload(data::RhythmDataCategory::instance(), 0), "Waltz");
    });
    gui::PcTreeView pane;
    pane.setCommunicator(communicator.get());
    pane.reload(data::RhythmDataCategory::instance());
    QSignalSpy registered(&pane, &gui::PcTreeView::newCommandRegistered);
    // receiveAreas returns false before any command is queued, and the user gets a box.
    QVERIFY(!pane.receiveAreas(data::RhythmDataCategory::instance(), {0}));
    QCOMPARE(registered.count(), 0);
    QVERIFY(QTest::qWaitFor([&] { return !boxes->boxes.isEmpty(); }, waitMs));
    QCOMPARE(boxes->texts().last(), QString("File Write Error"));
}

void TransferPanes::failingReceiveWritesNothing_data()
{
    QTest::addColumn<bool>("bank");
    QTest::addColumn<int>("emptyMember");
    QTest::addColumn<QString>("fault");
    // The fault's count is relative to the start requests the keyboard has seen so far.
    QTest::newRow("rhythm refused") << false << -1 << "rjc:SBS:%1";
    QTest::newRow("rhythm keyboard silent") << false << -1 << "silent:SBS:%1";
    // "%3" becomes the third start request from here, so the bank fails partway through, after two
    // members have already arrived.
    QTest::newRow("third registration of a bank refused") << true << -1 << "rjc:SBS:%3";
    // The empty first member starts no transfer, so the third start is the fourth member's.
    QTest::newRow("bank with an empty member, another refused") << true << 0 << "rjc:SBS:%3";
}

void TransferPanes::failingReceiveWritesNothing()
{
    QFETCH(bool, bank);
    QFETCH(int, emptyMember);
    QFETCH(QString, fault);
    // The cast gives both branches of the conditional the same pointer type.
    const data::DataCategory *category =
        bank ? static_cast<const data::DataCategory *>(data::RegistrationBankDataCategory::instance())
             : data::RhythmDataCategory::instance();
    const int n = data::Profile13Info::instance()->registrationsPerBank();
    // A bank uses registrations 0 to n − 1, which is bank row 0, leaving out the empty member. A
    // rhythm uses area 0.
    keyboard->keyboard().editMemory([&](sim::Memory &memory) {
        if (bank) {
            for (int i = 0; i < n; ++i) {
                if (i != emptyMember)
                    memory.store(registrationCategory, i, QByteArray(40, 'x'), QString("R%1").arg(i));
            }
        } else {
            memory.store(rhythmCategory, 0, file::SampleDataFiles::areaPayload(category, 0), "Waltz");
        }
    });
    // The counts in the fault are shifted past the starts already seen. For example, with 12 seen,
    // "%1" becomes 13 and "%3" becomes 15.
    const int startsSeen = keyboard->keyboard().summary().count(QStringLiteral("in:SBS"));
    fault = fault.replace("%1", QString::number(startsSeen + 1)).replace("%3", QString::number(startsSeen + 3));
    QString error;
    // addFaults reads the fault spec and reports any parse error in error.
    QVERIFY2(keyboard->keyboard().addFaults(fault, &error), qPrintable(error));

    gui::PcTreeView pane;
    pane.setCommunicator(communicator.get());
    pane.reload(category);
    QSignalSpy errors(&pane, &gui::PcTreeView::notifyError);
    QSignalSpy finished(&pane, &gui::PcTreeView::commandFinished);
    QSignalSpy written(&pane, &gui::PcTreeView::fileWritten);
    // The receive is queued, which is why this call returns true; the failure comes later, from
    // the keyboard.
    QVERIFY(pane.receiveAreas(category, {0}));
    // A bank reports one finish per member even after a member fails, so the test waits for all n.
    const int expectedFinishes = bank ? n : 1;
    QVERIFY(QTest::qWaitFor([&] { return finished.count() == expectedFinishes; }, waitMs));
    // The extra wait gives a late fileWritten time to show up before the count is checked.
    QTest::qWait(50);
    QCOMPARE(written.count(), 0);
    // Neither the file nor a partial or temporary copy of it is left in the main folder.
    QVERIFY(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(!errors.isEmpty());
    bool communicationError = false;
    // A refusal or a silent keyboard has to show up as a communication error or as running out of
    // retries.
    for (const QList<QVariant> &e : qAsConst(errors))
        communicationError = communicationError
            || e.value(0).value<comm::CommandErrorCode::T>() == comm::CommandErrorCode::CommunicationError
            || e.value(0).value<comm::CommandErrorCode::T>() == comm::CommandErrorCode::RetryOver;
    QVERIFY(communicationError);

    // Puts the shared keyboard back in order for later tests; init clears faults again before each
    // test.
    keyboard->keyboard().clearFaults();
    keyboard->keyboard().setSilent(false);
}

void TransferPanes::computerPaneSortsNaturally()
{
    const QDir dir(folder->path());
    // The files are created empty, because only their names matter. x.CMF is not a rhythm file, so
    // it is left out of the list.
    for (const char *name : {"10 Swing.AC7", "2 Rock.AC7", "Ballad.ac7", "007 Samba.AC7", "1 Pop.AC7", "x.CMF"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    gui::PcTreeView pane;
    pane.reload(data::RhythmDataCategory::instance());
    // Number prefixes are compared as numbers, so 007 comes after 2 and before 10. The lowercase
    // .ac7 suffix still counts as a rhythm file. The listing needs no communicator.
    QCOMPARE(pane.shownFileNames(), (QStringList{"1 Pop.AC7", "2 Rock.AC7", "007 Samba.AC7", "10 Swing.AC7", "Ballad.ac7"}));
}

VK_GUI_TEST_MAIN(TransferPanes)
#include "tst_transferpanes.moc"
