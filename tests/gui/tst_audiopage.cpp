// The Audio page on a card folder: the lists, the folders and the card's free space, a WAV file
// dropped on the Play-Only list lands on the card, a recording dropped on the PC list is exported,
// the Import and Export buttons do the same for the selection, the PC list shows the name the card
// will store, deleting asks first, the WAV folder is chosen on the page, and a folder without the
// keyboard's catalogue disables the card lists.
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
#include "gui/DirectoryBrowseButton.h"
#include "gui/PathLabel.h"
#include "gui/PcWaveTreeView.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBackend.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace qel::vkpr;
using file::CardAudioControlFile;

namespace {

QByteArray wavFile(int rate, int channels, int frames)
{
    QByteArray data;
    for (int i = 0; i < frames * channels; ++i) {
        const qint16 v = qint16((i * 97) % 8000 - 4000);
        data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    }
    return audio::WaveFormat::canonicalHeader(quint32(data.size()), quint32(rate), 16, quint16(channels)) + data;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(bytes) == bytes.size());
}

// A file on the card and its entry in the catalogue (made when missing).
void addCardEntry(const QDir &folder, const QString &fileName, int kind, const QString &displayName)
{
    write(folder.filePath(fileName), wavFile(44100, 2, 4410));
    CardAudioControlFile catalogue{folder};
    if (QFile::exists(catalogue.path()))
        QCOMPARE(catalogue.load(), 0);
    CardAudioControlFile::Entry entry;
    entry.name = QFileInfo(fileName).completeBaseName();
    entry.suffix = QFileInfo(fileName).suffix();
    entry.kind = kind;
    entry.dataSize = 4410 * 4;
    entry.displayName = displayName;
    catalogue.append(entry);
    QCOMPARE(catalogue.save(), 0);
}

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
    void listsFoldersAndFreeSpace();
    void dropsImportAndExport();
    void buttonsFollowTheSelection();
    void namesAsTheCardStoresThem_data();
    void namesAsTheCardStoresThem();
    void deleteAsksNamingTheEntries();
    void waveFolderChosenOnThePage();
    void folderWithoutCatalogueDisablesTheCard();
    void deleteTakesTheSelectedFiles();
    void cardWorkLeavesTheKeyboardQueueFree();
    void hostileNameIsNeverAPath();

private:
    // A page whose lists queue their commands on the communicator, loaded.
    std::unique_ptr<gui::AudioPage> wiredPage();
    static int rowNamed(const QAbstractItemView *view, const QString &name);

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
    midi::MidiBackend::setCurrent(nullptr);
}

void TestAudioPage::init()
{
    card = std::make_unique<QTemporaryDir>();
    pc = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(card->path()).mkdir("MUSICDAT"));
    addCardEntry(QDir(card->path() + "/MUSICDAT"), "REC00001.WAV", CardAudioControlFile::RecPlay, "Take 1");
    write(pc->filePath("Pad.wav"), wavFile(22050, 1, 2205));
    etc::Settings::instance()->sdCardDirectory = card->path();
    etc::Settings::instance()->waveDataDirectory = pc->path();
}

std::unique_ptr<gui::AudioPage> TestAudioPage::wiredPage()
{
    auto page = std::make_unique<gui::AudioPage>();
    for (gui::AudioTreeView *view : {static_cast<gui::AudioTreeView *>(page->pcWaveView()),
                                     static_cast<gui::AudioTreeView *>(page->recordableView()),
                                     static_cast<gui::AudioTreeView *>(page->playOnlyView())})
        view->setCommunicator(communicator.get());
    page->reload();
    return page;
}

int TestAudioPage::rowNamed(const QAbstractItemView *view, const QString &name)
{
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->index(row, 0).data().toString() == name)
            return row;
    }
    return -1;
}

void TestAudioPage::listsFoldersAndFreeSpace()
{
    gui::AudioPage page;
    page.reload();
    QCOMPARE(page.pcWaveView()->model()->rowCount(), 1);
    QCOMPARE(page.recordableView()->model()->rowCount(), 1);
    QCOMPARE(page.recordableView()->model()->index(0, 0).data().toString(), QStringLiteral("Take 1"));
    QCOMPARE(page.playOnlyView()->model()->rowCount(), 0);
    QVERIFY(page.findChild<QWidget *>("cardAudioTreeViewFrame")->isEnabled());

    // Both folders are on the page, the card's as chosen.
    QCOMPARE(page.findChild<gui::PathLabel *>("sdDirLabel")->path(), QDir::toNativeSeparators(card->path()));
    QCOMPARE(page.findChild<gui::PathLabel *>("waveDirLabel")->path(), QDir::toNativeSeparators(pc->path()));

    // The bar is the card's file system: its size, and its free space in words.
    auto *bar = page.findChild<QProgressBar *>("sdProgressBar");
    QVERIFY(bar);
    const QStorageInfo storage(card->path());
    QTRY_COMPARE(bar->maximum(), int(storage.bytesTotal() / 1000000));
    const QString total = QLocale().formattedDataSize(qint64(bar->maximum()) * 1000000, 1, QLocale::DataSizeSIFormat);
    QVERIFY2(bar->text().endsWith(QStringLiteral(" free of %1 on the card").arg(total)), qPrintable(bar->text()));
}

void TestAudioPage::dropsImportAndExport()
{
    gui::AudioPage page;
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
    delete files;
    QVERIFY(finishedImport.wait(20000));
    QTRY_COMPARE(page.playOnlyView()->model()->rowCount(), 1);
    QCOMPARE(page.playOnlyView()->model()->index(0, 0).data().toString(), QStringLiteral("Pad"));

    // The recording onto the PC list: it is exported into the WAVE folder under its display name.
    QSignalSpy finishedExport(page.pcWaveView(), &gui::BaseTreeView::commandFinished);
    auto *entries = new QMimeData;
    entries->setData(gui::AudioTreeView::CardEntryMime, "0\nREC00001.WAV");
    drop(page.pcWaveView(), entries);
    delete entries;
    QVERIFY(finishedExport.wait(20000));
    QVERIFY(QFile::exists(pc->filePath("Take 1.WAV")));
    QTRY_COMPARE(page.pcWaveView()->model()->rowCount(), 2);

    // The Rec/Play list takes no files.
    auto *more = new QMimeData;
    more->setUrls({QUrl::fromLocalFile(pc->filePath("Pad.wav"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, more, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page.recordableView()->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    delete more;
}

void TestAudioPage::buttonsFollowTheSelection()
{
    auto page = wiredPage();
    QPushButton *import = page->importButton();
    QPushButton *exportButton = page->exportButton();
    QCOMPARE(import->text(), QStringLiteral("Import →"));
    QCOMPARE(exportButton->text(), QStringLiteral("← Export"));
    QVERIFY(!import->isEnabled());
    QVERIFY(!exportButton->isEnabled());

    page->pcWaveView()->selectionModel()->select(page->pcWaveView()->model()->index(0, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(import->isEnabled());
    page->recordableView()->selectionModel()->select(page->recordableView()->model()->index(0, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(exportButton->isEnabled());

    // Export takes the recording the Rec/Play list has selected, into the WAV folder.
    QSignalSpy exported(page->pcWaveView(), &gui::BaseTreeView::commandFinished);
    exportButton->click();
    QVERIFY(exported.wait(20000));
    QVERIFY(QFile::exists(pc->filePath("Take 1.WAV")));
}

void TestAudioPage::namesAsTheCardStoresThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stored");
    QTest::newRow("short") << "Pad.wav" << "Pad";
    QTest::newRow("cut at 12 characters") << "Grand Piano Intro.wav" << "Grand Piano";
    QTest::newRow("taken by the recording") << "Take 1.wav" << "Take 1(2)";
    QTest::newRow("not ASCII") << "Straße.wav" << "Stra_e";
}

void TestAudioPage::namesAsTheCardStoresThem()
{
    QFETCH(QString, file);
    QFETCH(QString, stored);
    if (file != QLatin1String("Pad.wav"))
        write(pc->filePath(file), wavFile(22050, 1, 2205));
    auto page = wiredPage();
    gui::PcWaveTreeView *pcView = page->pcWaveView();
    const int row = rowNamed(pcView, file);
    QVERIFY(row >= 0);
    constexpr int OnCard = 2;
    const QModelIndex shown = pcView->model()->index(row, OnCard);
    QCOMPARE(shown.data().toString(), stored);
    // A name the card changes is set apart, and the reason is given in words.
    const bool changed = stored != QFileInfo(file).completeBaseName();
    QCOMPARE(shown.data(Qt::FontRole).value<QFont>().italic(), changed);
    QCOMPARE(shown.data(Qt::ToolTipRole).toString().contains(stored), changed);

    // What the list showed is what the import stores.
    pcView->selectionModel()->select(pcView->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy imported(page->playOnlyView(), &gui::BaseTreeView::commandFinished);
    page->importButton()->click();
    QVERIFY(imported.wait(20000));
    QTRY_COMPARE(page->playOnlyView()->model()->rowCount(), 1);
    QCOMPARE(page->playOnlyView()->model()->index(0, 0).data().toString(), stored);
}

void TestAudioPage::deleteAsksNamingTheEntries()
{
    const QDir folder(card->path() + "/MUSICDAT");
    addCardEntry(folder, "_LOOPA00.WV7", CardAudioControlFile::PlayOnly44100, "Loop A");

    auto page = wiredPage();
    gui::CardAudioTreeView *playOnly = page->playOnlyView();
    QCOMPARE(playOnly->model()->rowCount(), 1);
    playOnly->selectionModel()->select(playOnly->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QString listed;
    BoxRecorder boxes([&listed](QMessageBox &box) {
        listed = box.informativeText();
        return int(QMessageBox::No);
    });
    QTest::keyClick(playOnly, Qt::Key_Delete);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().defaultButton, QMessageBox::No);
    QVERIFY2(boxes.boxes.first().text.contains(QStringLiteral("play-only")), qPrintable(boxes.boxes.first().text));
    QCOMPARE(listed, QStringLiteral("Loop A"));
    QVERIFY(QFile::exists(folder.filePath("_LOOPA00.WV7")));
    QCOMPARE(playOnly->model()->rowCount(), 1);

    boxes.setAnswer([](QMessageBox &) { return int(QMessageBox::Yes); });
    QTest::keyClick(playOnly, Qt::Key_Delete);
    QCOMPARE(boxes.boxes.size(), 2);
    QVERIFY(!QFile::exists(folder.filePath("_LOOPA00.WV7")));
    QTRY_COMPARE(playOnly->model()->rowCount(), 0);
}

void TestAudioPage::waveFolderChosenOnThePage()
{
    QTemporaryDir other;
    write(other.filePath("Other.wav"), wavFile(22050, 1, 2205));
    write(other.filePath("Second.WAV"), wavFile(22050, 1, 2205));
    gui::AudioPage page;
    page.reload();
    QSignalSpy chosen(&page, &gui::AudioPage::waveFolderChosen);
    emit page.findChild<gui::DirectoryBrowseButton *>("waveDirBrowseButton")->gotDirectoryPath(other.path());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(etc::Settings::instance()->waveDataDirectory, other.path());
    QCOMPARE(page.findChild<gui::PathLabel *>("waveDirLabel")->path(), QDir::toNativeSeparators(other.path()));
    QCOMPARE(page.pcWaveView()->model()->rowCount(), 2);
    QCOMPARE(page.pcWaveView()->model()->index(0, 0).data().toString(), QStringLiteral("Other.wav"));
}

void TestAudioPage::folderWithoutCatalogueDisablesTheCard()
{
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
            if (e.name != "AAA")
                write(folder.filePath(e.fileName()), name);
        }
        QCOMPARE(c.save(), 0);
    }
    gui::AudioPage page;
    page.reload();
    gui::CardAudioTreeView *view = page.playOnlyView();
    QCOMPARE(view->model()->rowCount(), 4);
    for (int row : {1, 3}) // "BEE" and "DEE"
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    BoxRecorder yes([](QMessageBox &) { return int(QMessageBox::Yes); });
    view->deleteSelected();

    QVERIFY(!QFile::exists(folder.filePath("BEE.WV7")));
    QVERIFY(!QFile::exists(folder.filePath("DEE.WV7")));
    QVERIFY(QFile::exists(folder.filePath("CEE.WV7")));
    CardAudioControlFile after{folder};
    QCOMPARE(after.load(), 0);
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
    QCOMPARE(finished.at(0).at(0).value<comm::FileCopyCommandResult>().result, comm::CommandErrorCode::NoError);
}

void TestAudioPage::hostileNameIsNeverAPath()
{
    // A play-only entry whose name leaves the card folder, and a file where it leads.
    const QDir folder(card->path() + "/MUSICDAT");
    const QString victim = card->path() + "/x.ctm";
    write(victim, "not the card's");
    {
        CardAudioControlFile c{folder};
        QCOMPARE(c.load(), 0);
        CardAudioControlFile::Entry e;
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
    QCOMPARE(view->model()->index(0, 2).data().toString(), QStringLiteral("(unreadable name)"));
    view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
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
    QCOMPARE(f.readAll(), QByteArray("not the card's"));
    QCOMPARE(QDir(pc->path()).entryList(QDir::Files), QStringList{"Pad.wav"});
    CardAudioControlFile after{folder};
    QCOMPARE(after.load(), 0);
    QCOMPARE(after.count(true), 1);
}

VK_GUI_TEST_MAIN(TestAudioPage)
#include "tst_audiopage.moc"
