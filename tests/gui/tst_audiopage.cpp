// The Audio page on a card folder: the lists and the capacity bar, a WAV file dropped on the
// Play-Only list lands on the card, a recording dropped on the PC list is exported, and a folder
// without the keyboard's catalogue disables the card lists.
#include "gui_test_helper.h"

#include "app/Settings.h"
#include "audio/CardAudioControlFile.h"
#include "audio/WaveFormat.h"
#include "comm/CommunicationThread.h"
#include "comm/FileCopyCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "gui/AudioPage.h"
#include "gui/AudioTreeView.h"
#include "gui/CardAudioTreeView.h"
#include "gui/PcWaveTreeView.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBackend.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace qel::vkpr;
using file::CardAudioControlFile;

namespace {

// Builds a 16-bit PCM WAV in memory with frames*channels samples behind a canonical header. For
// example, 44100 Hz, 2 channels and 4410 frames give 8820 samples, or 17640 data bytes.
QByteArray wavFile(int rate, int channels, int frames)
{
    QByteArray data;
    for (int i = 0; i < frames * channels; ++i) {
        // Samples cycle within -4000..3999. For i = 1 the sample is 97 - 4000 = -3903.
        const qint16 v = qint16((i * 97) % 8000 - 4000);
        // Low byte first, the little-endian order that WAV sample data uses.
        data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    }
    return audio::WaveFormat::canonicalHeader(quint32(data.size()), quint32(rate), 16, quint16(channels)) + data;
}

// A failed QVERIFY returns from this helper only, so the calling test carries on after the failure
// is logged.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(bytes) == bytes.size());
}

// Sends a drag-enter and then a drop at the same point, as a real drag would. Both are delivered
// synchronously to the view's viewport.
void drop(QAbstractItemView *view, QMimeData *mime)
{
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDropEvent dropped(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &dropped);
}

}

class TestAudioPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void listsAndCapacity();
    void dropsImportAndExport();
    void folderWithoutCatalogueDisablesTheCard();
    void deleteTakesTheSelectedFiles();
    void cardWorkLeavesTheKeyboardQueueFree();
    void hostileNameIsNeverAPath();

private:
    // One communicator serves every test. The card and PC folders are replaced in each init.
    std::unique_ptr<comm::KeyboardCommunicator> communicator;
    std::unique_ptr<QTemporaryDir> card, pc;
};

void TestAudioPage::initTestCase()
{
    midi::MidiBackend::setCurrent(std::make_shared<midi::VirtualBackend>());
    communicator = std::make_unique<comm::KeyboardCommunicator>();
}

void TestAudioPage::cleanupTestCase()
{
    communicator.reset();
    // The communicator is released before the MIDI backend is cleared.
    midi::MidiBackend::setCurrent(nullptr);
}

void TestAudioPage::init()
{
    // Assigning new temporary dirs removes the previous test's folders.
    card = std::make_unique<QTemporaryDir>();
    pc = std::make_unique<QTemporaryDir>();
    // The card layout: a MUSICDAT folder holding one recording and its catalogue entry.
    QVERIFY(QDir(card->path()).mkdir("MUSICDAT"));
    const QDir folder(card->path() + "/MUSICDAT");
    write(folder.filePath("REC00001.WAV"), wavFile(44100, 2, 4410));
    CardAudioControlFile c{folder};
    CardAudioControlFile::Entry rec;
    rec.name = "REC00001";
    rec.suffix = "WAV";
    rec.kind = CardAudioControlFile::RecPlay;
    // 4410 frames × 2 channels × 2 bytes = 17640, matching the data size of the WAV written above.
    rec.dataSize = 4410 * 4;
    rec.displayName = "Take 1";
    c.append(rec);
    // save() returns 0 when the catalogue is written.
    QCOMPARE(c.save(), 0);
    // The PC folder starts with one mono 22050 Hz file, Pad.wav.
    write(pc->filePath("Pad.wav"), wavFile(22050, 1, 2205));
    etc::Settings::instance()->sdCardDirectory = card->path();
    etc::Settings::instance()->waveDataDirectory = pc->path();
}

void TestAudioPage::listsAndCapacity()
{
    gui::AudioPage page;
    page.reload();
    // One PC file, one Rec/Play entry listed by its display name "Take 1", and no Play-Only
    // entries.
    QCOMPARE(page.pcWaveView()->model()->rowCount(), 1);
    QCOMPARE(page.recordableView()->model()->rowCount(), 1);
    QCOMPARE(page.recordableView()->model()->index(0, 0).data().toString(), QStringLiteral("Take 1"));
    QCOMPARE(page.playOnlyView()->model()->rowCount(), 0);
    QVERIFY(page.findChild<QWidget *>("cardAudioTreeViewFrame")->isEnabled());
    auto *bar = page.findChild<QProgressBar *>("sdProgressBar");
    QVERIFY(bar);
    // Polled, since the capacity may not be known when reload returns.
    QTRY_VERIFY(bar->maximum() > 0);
    QCOMPARE(bar->format(), QStringLiteral("%vMB / %mMB"));
}

void TestAudioPage::dropsImportAndExport()
{
    gui::AudioPage page;
    // Each list gets the shared communicator to run the commands its drops start.
    for (gui::AudioTreeView *view : {static_cast<gui::AudioTreeView *>(page.pcWaveView()),
                                     static_cast<gui::AudioTreeView *>(page.recordableView()),
                                     static_cast<gui::AudioTreeView *>(page.playOnlyView())})
        view->setCommunicator(communicator.get());
    page.reload();

    // A PC file onto the Play-Only list.
    QSignalSpy finishedImport(page.playOnlyView(), &gui::BaseTreeView::commandFinished);
    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(pc->filePath("Pad.wav"))});
    drop(page.playOnlyView(), files);
    // sendEvent has already delivered both events, so the mime data can be freed here.
    delete files;
    QVERIFY(finishedImport.wait(20000));
    QTRY_COMPARE(page.playOnlyView()->model()->rowCount(), 1);
    // The imported file is listed as "Pad", without its extension.
    QCOMPARE(page.playOnlyView()->model()->index(0, 0).data().toString(), QStringLiteral("Pad"));

    // The recording onto the PC list: it is exported into the WAVE folder under its display name.
    QSignalSpy finishedExport(page.pcWaveView(), &gui::BaseTreeView::commandFinished);
    auto *entries = new QMimeData;
    // The payload names a card entry by a leading number and its file name, separated by a
    // newline.
    entries->setData(gui::AudioTreeView::CardEntryMime, "0\nREC00001.WAV");
    drop(page.pcWaveView(), entries);
    delete entries;
    QVERIFY(finishedExport.wait(20000));
    // The export is named after the display name, "Take 1.WAV", not after the card file name.
    QVERIFY(QFile::exists(pc->filePath("Take 1.WAV")));
    QTRY_COMPARE(page.pcWaveView()->model()->rowCount(), 2);

    // The Rec/Play list takes no files.
    auto *more = new QMimeData;
    more->setUrls({QUrl::fromLocalFile(pc->filePath("Pad.wav"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, more, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page.recordableView()->viewport(), &enter);
    // An unaccepted drag-enter means the Rec/Play list refuses dropped files.
    QVERIFY(!enter.isAccepted());
    delete more;
}

void TestAudioPage::folderWithoutCatalogueDisablesTheCard()
{
    // The card setting points at the PC folder, which has no MUSICDAT catalogue.
    etc::Settings::instance()->sdCardDirectory = pc->path();
    gui::AudioPage page;
    page.reload();
    QVERIFY(!page.findChild<QWidget *>("cardAudioTreeViewFrame")->isEnabled());
    QCOMPARE(page.recordableView()->model()->rowCount(), 0);
}

void TestAudioPage::deleteTakesTheSelectedFiles()
{
    // A stale entry on top (its file is gone), then three files.
    const QDir folder(card->path() + "/MUSICDAT");
    {
        CardAudioControlFile c{folder};
        QCOMPARE(c.load(), 0);
        for (const char *name : {"AAA", "BEE", "CEE", "DEE"}) {
            CardAudioControlFile::Entry e;
            e.name = QString::fromLatin1(name);
            e.suffix = "WV7";
            e.dataSize = 4;
            e.displayName = e.name;
            c.append(e);
            // AAA gets a catalogue entry but no file, which leaves the stale entry.
            if (e.name != "AAA")
                write(folder.filePath(e.fileName()), name);
        }
        QCOMPARE(c.save(), 0);
    }
    gui::AudioPage page;
    page.reload();
    gui::CardAudioTreeView *view = page.playOnlyView();
    // All four entries are listed, the stale AAA included, since entries without a kind show on
    // the Play-Only list.
    QCOMPARE(view->model()->rowCount(), 4);
    // Row 0 is AAA, so rows 1 and 3 are BEE and DEE.
    for (int row : {1, 3}) // "BEE" and "DEE"
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->deleteSelected();

    QVERIFY(!QFile::exists(folder.filePath("BEE.WV7")));
    QVERIFY(!QFile::exists(folder.filePath("DEE.WV7")));
    QVERIFY(QFile::exists(folder.filePath("CEE.WV7")));
    CardAudioControlFile after{folder};
    QCOMPARE(after.load(), 0);
    // Only CEE remains. playOnlyEntry(0) being CEE shows that AAA no longer leads the list.
    QCOMPARE(after.count(true), 1);
    QCOMPARE(after.playOnlyEntry(0)->name, QStringLiteral("CEE"));
}

void TestAudioPage::cardWorkLeavesTheKeyboardQueueFree()
{
    // A conversion that takes a while (ten seconds of 22.05 kHz mono become 44.1 kHz stereo).
    write(pc->filePath("Long.wav"), wavFile(22050, 1, 220500));
    gui::AudioPage page;
    for (gui::AudioTreeView *view : {static_cast<gui::AudioTreeView *>(page.pcWaveView()),
                                     static_cast<gui::AudioTreeView *>(page.recordableView()),
                                     static_cast<gui::AudioTreeView *>(page.playOnlyView())})
        view->setCommunicator(communicator.get());
    page.reload();
    QSignalSpy finished(page.playOnlyView(), &gui::BaseTreeView::commandFinished);
    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(pc->filePath("Long.wav"))});
    drop(page.playOnlyView(), files);
    delete files;
    // The keyboard's queue never sees it: a send to the keyboard would not wait for the conversion.
    QVERIFY(communicator->communicationThread()->isIdle());
    QVERIFY(finished.wait(60000));
    // The first argument of the first commandFinished carries the command's result, which must be
    // NoError.
    QCOMPARE(finished.at(0).at(0).value<comm::FileCopyCommandResult>().result, comm::CommandErrorCode::NoError);
}

void TestAudioPage::hostileNameIsNeverAPath()
{
    // A play-only entry whose name leaves the card folder, and a file where it leads.
    const QDir folder(card->path() + "/MUSICDAT");
    // A file in the card root, exactly where "../x.ctm" resolves from MUSICDAT.
    const QString victim = card->path() + "/x.ctm";
    write(victim, "not the card's");
    {
        CardAudioControlFile c{folder};
        QCOMPARE(c.load(), 0);
        CardAudioControlFile::Entry e;
        // The entry name has a ".." component, so a path built from it would leave MUSICDAT.
        e.name = "../x";
        e.suffix = "ctm";
        e.displayName = "x";
        c.append(e);
        QCOMPARE(c.save(), 0);
    }
    gui::AudioPage page;
    for (gui::AudioTreeView *view : {static_cast<gui::AudioTreeView *>(page.pcWaveView()),
                                     static_cast<gui::AudioTreeView *>(page.playOnlyView())})
        view->setCommunicator(communicator.get());
    page.reload();
    gui::CardAudioTreeView *view = page.playOnlyView();
    QCOMPARE(view->model()->rowCount(), 1);
    // The third column shows "(unreadable name)" instead of the raw name.
    QCOMPARE(view->model()->index(0, 2).data().toString(), QStringLiteral("(unreadable name)"));
    view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The delete must leave the file outside the folder alone; this is checked below.
    view->deleteSelected();
    // A drag that names it anyway exports nothing.
    QSignalSpy registered(page.pcWaveView(), &gui::BaseTreeView::newCommandRegistered);
    auto *entries = new QMimeData;
    entries->setData(gui::AudioTreeView::CardEntryMime, "1\n../x.ctm");
    drop(page.pcWaveView(), entries);
    delete entries;
    QCOMPARE(registered.size(), 0);

    QFile f(victim);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file outside the folder still holds its original bytes.
    QCOMPARE(f.readAll(), QByteArray("not the card's"));
    // Only Pad.wav is in the PC folder, so nothing was exported.
    QCOMPARE(QDir(pc->path()).entryList(QDir::Files), QStringList{"Pad.wav"});
    CardAudioControlFile after{folder};
    QCOMPARE(after.load(), 0);
    // The catalogue still holds the entry, so the delete removed neither the file nor the record.
    QCOMPARE(after.count(true), 1);
}

VK_GUI_TEST_MAIN(TestAudioPage)
#include "tst_audiopage.moc"
