// The Backup page in the window, driven through its buttons against simulated keyboards: a backup
// restored into a fresh keyboard brings everything back, a restore waits for its safety backup,
// and a failure tells the user how things stand.
#include "gui_test_helper.h"

#include "Memory.h"
#include "TranscriptEntry.h"
#include "VirtualKeyboard.h"
#include "app/Settings.h"
#include "app/Timing.h"
#include "comm/KeyboardCommunicator.h"
#include "gui/BackupFileTreeView.h"
#include "gui/BackupPage.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/MainTabWidget.h"
#include "gui/KeyboardConnection.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBus.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace qel::vkpr;

namespace {

// Backup files are compared from this offset on with mid(HeaderSize), so only the bytes after the
// first 24 must agree; the flip case in restoreChecksTheBackupFirst counts its offset 20 from here
// and so lands on byte 44 of the file.
const int HeaderSize = 24;

// Puts six named areas with distinct data, and one setting, into the simulated keyboard's memory,
// so a backup and restore have something to lose; compareMemories checks that same setting.
void fill(sim::Keyboard &kb)
{
    kb.editMemory([](sim::Memory &m) {
        // Pairs of category and area index; category 30 appears twice, so two areas of one
        // category are covered.
        const QList<QPair<int, int>> areas{{3, 5}, {30, 0}, {30, 12}, {35, 40}, {37, 2}, {45, 100}};
        int seed = 1;
        for (const auto &[category, area] : areas) {
            // Each area grows with its seed: seed 1 gives 200 + 331 = 531 bytes and seed 6 gives
            // 2186, so no two areas have the same length.
            QByteArray data(200 + 331 * seed, Qt::Uninitialized);
            // Byte i holds i * seed + category cut to one byte; for seed 2 in category 30, byte
            // 200 is 430, stored as 174, so the contents differ between areas too.
            for (int i = 0; i < data.size(); ++i)
                data[i] = char(i * seed + category);
            // seed is read before it is incremented, so the areas are named "MINE 1" through "MINE
            // 6" in list order.
            m.store(category, area, data, QStringLiteral("MINE %1").arg(seed++));
        }
        m.setSetting(2, 4, 7);
    });
}

// Returns the whole file, or an empty array if the file cannot be opened, so a missing file shows
// up later as a size or content mismatch.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Walks every category of a's model and each area index from 0 up to the first index a lacks, and
// requires b to match a in occupied flag, name and data; a is the expected memory and b the one
// under test.
void compareMemories(const sim::Memory &a, const sim::Memory &b)
{
    for (int category : a.model().categories.keys())
        for (int area = 0; a.hasArea(category, area); ++area) {
            QCOMPARE(b.area(category, area).occupied, a.area(category, area).occupied);
            QCOMPARE(b.area(category, area).name, a.area(category, area).name);
            QCOMPARE(b.area(category, area).data, a.area(category, area).data);
        }
    // This is the one setting that fill() changes.
    QCOMPARE(b.setting(2, 4), a.setting(2, 4));
}

}

class BackupPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The dialog singleton is created before any window exists; every keyboard the tests reach
        // comes through the virtual MIDI backend selected next.
        gui::MessageDialog::instance();
        midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    }
    void init()
    {
        // Each test starts from default timing and then runs it at a twentieth of normal speed.
        etc::Timing::current().reset();
        etc::Timing::current().scale(0.05);
        // The simulator must be found even on a busy machine.
        etc::Timing::current().probeMs = 500;
        // Without a data folder, backupFiles() starts at zero in every test.
        QDir(etc::Settings::instance()->mainDataDirectory).removeRecursively();
        // It is saved as on, and restoreIsReadBack turns it off through its check box.
        etc::Settings::instance()->verifyRestore = true;
        etc::Settings::instance()->save();
    }
    void cleanup()
    {
        // The window goes before the simulated keyboard it talks to, and timing returns to its
        // defaults only after both are gone.
        window.reset();
        keyboard.reset();
        etc::Timing::current().reset();
    }

    void backUpAndRestoreIntoAFreshKeyboard();
    void restoreWaitsForItsBackup();
    void failedRestoreSaysHowFarItGot();
    void restoreChecksTheBackupFirst_data();
    void restoreChecksTheBackupFirst();
    void restoreIsReadBack_data();
    void restoreIsReadBack();
    void keyboardSideNeedsAKeyboard();

private:
    // Polls up to 1000 times at 10 ms, about ten seconds, while the window searches. It then needs
    // a connection and the page named tabBackup; page points at that page from here on, and its
    // lifetime is the window's.
    bool openWindow()
    {
        window = std::make_unique<gui::MainWindow>();
        window->show();
        for (int i = 0; i < 1000 && window->isSearchingForKeyboard(); ++i)
            QTest::qWait(10);
        if (!window->isKeyboardConnected())
            return false;
        page = window->findChild<gui::BackupPage *>(QStringLiteral("tabBackup"));
        if (!page)
            return false;
        // The page is offered in the tab widget before it is made the current tab.
        window->tabWidget()->setPageOffered(page, true);
        window->tabWidget()->setCurrentWidget(page);
        return true;
    }
    // A fresh keyboard in place of the old one, and the window connected to it.
    void swapKeyboard()
    {
        // The old simulator is destroyed before the removal notice, so when the window's check
        // asks the old keyboard, nothing answers.
        keyboard.reset();
        window->keyboardConnection()->deviceChanged(etc::DeviceNotifyRegister::DeviceRemoveComplete,
                                  QStringLiteral("usb#vid_1209&pid_7d07#x"));
        // The removal check asks the old keyboard in the background; let it conclude first.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isKeyboardConnected(), 20000);
        // A new simulator of the same model, left empty because fill() is not called; only after
        // it exists does reconnect() search.
        keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
        window->reconnect();
        QTRY_VERIFY_WITH_TIMEOUT(window->isKeyboardConnected(), 20000);
    }
    template <typename T>
    T *part(const char *name)
    {
        // Looks a widget of type T up by object name anywhere under the window; a missing name
        // ends the whole run through qFatal rather than failing one test.
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    bool press(const char *button, const char *doneSignal)
    {
        // The spy exists before the click, so a finish signal emitted inside click() is counted;
        // count() covers that case, because wait() only waits for a later emission. The result
        // says whether the signal came within 60 seconds, not whether the operation succeeded.
        QSignalSpy done(page, doneSignal);
        part<QPushButton>(button)->click();
        return done.count() > 0 || done.wait(60000);
    }
    void select(const QString &fileName)
    {
        // Picks the first top-level row whose display text equals fileName exactly and makes it
        // the only selected row; with no match, QVERIFY2 fails the test and leaves this helper.
        auto *view = part<gui::BackupFileTreeView>("pcBackupFileTreeView");
        QAbstractItemModel *rows = static_cast<QTreeView *>(view)->model();
        const QModelIndexList found = rows->match(rows->index(0, 0), Qt::DisplayRole, fileName, 1, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(fileName));
        view->selectionModel()->select(found.first(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // A keyboard with data, the window on it, and one backup of it; the restore after it sends
    // nothing unless the test says so.
    QString backedUp()
    {
        // An empty return means the window never connected or the backup never finished; callers
        // check for that first.
        keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
        fill(keyboard->keyboard());
        if (!openWindow() || !press("saveBackupPushButton", SIGNAL(backupFinished(bool))))
            return QString();
        // Waits up to 2000 times 10 ms, about twenty seconds, for the progress indicator to hide.
        for (int i = 0; i < 2000 && !window->progressIndicator()->isHidden(); ++i)
            QTest::qWait(10);
        // Clearing here leaves only the restore's traffic in the transcript that
        // memoryAreaWentOut() reads.
        keyboard->keyboard().clearTranscript();
        return page->lastBackupPath();
    }
    bool memoryAreaWentOut() const
    {
        // Scans every entry recorded since the last clear, with the same test that
        // restoreWaitsForItsBackup applies inline.
        for (const sim::TranscriptEntry &e : keyboard->keyboard().transcript())
            if (e.direction == sim::Direction::In && e.type == 5 && quint8(e.bytes[6]) == 31)
                return true;
        return false;
    }
    QStringList backupFiles() const
    {
        // Lists only .AL7 files directly in the data folder, without subfolders, sorted by name.
        return QDir(etc::Settings::instance()->mainDataDirectory).entryList({QStringLiteral("*.AL7")}, QDir::Files,
                                                                           QDir::Name);
    }

    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<gui::MainWindow> window;
    gui::BackupPage *page = nullptr;
};

void BackupPageTest::backUpAndRestoreIntoAFreshKeyboard()
{
    keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
    fill(keyboard->keyboard());
    // Copied before anything is sent, to serve as the expected memory after the restore.
    const sim::Memory original = keyboard->keyboard().memory();
    QVERIFY(openWindow());

    // Receive from Keyboard: the page and the other tabs wait while it runs.
    QSignalSpy saved(page, SIGNAL(backupFinished(bool)));
    part<QPushButton>("saveBackupPushButton")->click();
    // Checked straight after click(), before any wait, so the page and the first tab are disabled
    // while the backup runs.
    QVERIFY(!page->isEnabled());
    QVERIFY(!window->tabWidget()->isTabEnabled(0));
    QVERIFY(saved.wait(60000));
    // The first argument of the first emission is the success flag.
    QCOMPARE(saved.first().first().toBool(), true);
    // Named by model, day and minute.
    QCOMPARE(backupFiles().size(), 1);
    const QString first = backupFiles().first();
    // Model name, six digits, an underscore, four digits and the extension, with nothing else.
    QVERIFY2(QRegularExpression(QStringLiteral("^Ferro-B1_\\d{6}_\\d{4}\\.AL7$")).match(first).hasMatch(), qPrintable(first));
    QVERIFY(!page->lastBackupPath().isEmpty());
    // Only the payload is kept, to compare with the backup taken after the restore.
    const QByteArray payload = fileBytes(page->lastBackupPath()).mid(HeaderSize);
    QCOMPARE(payload.size(), 3723040);
    // The page and the tab are checked only once the progress indicator has hidden.
    QTRY_VERIFY(window->progressIndicator()->isHidden());
    QVERIFY(page->isEnabled());
    QVERIFY(window->tabWidget()->isTabEnabled(0));

    // Send to Keyboard on a fresh keyboard, with its (empty) memory backed up first.
    swapKeyboard();
    // fill() had stored data in category 30, area 0, so its absence shows that this keyboard
    // really is new.
    QVERIFY(!keyboard->keyboard().memory().area(30, 0).occupied);
    // The box is checked by default, so this restore takes a safety backup first.
    QVERIFY(part<QCheckBox>("checkBoxBackupFirst")->isChecked());
    select(first);
    // Answers Yes to every message box and records its text.
    BoxRecorder boxes([](QMessageBox &) { return QMessageBox::Yes; });
    QVERIFY(press("loadBackupPushButton", SIGNAL(restoreFinished(bool))));
    // Exactly one box appears, the confirmation that names the file.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Restore from \"%1\"?").arg(first)});
    QCOMPARE(backupFiles().size(), 2);  // the fresh keyboard's own backup, named as taken before a restore
    QStringList others = backupFiles();
    // Removing the first backup leaves others holding only the safety backup.
    others.removeAll(first);
    QVERIFY2(QRegularExpression(QStringLiteral("^Ferro-B1_\\d{6}_\\d{4} before restore\\.AL7$")).match(others.value(0)).hasMatch(),
             qPrintable(others.value(0)));
    compareMemories(original, keyboard->keyboard().memory());

    // And backed up again: the same bytes.
    QTRY_VERIFY(window->progressIndicator()->isHidden());
    QVERIFY(press("saveBackupPushButton", SIGNAL(backupFinished(bool))));
    // The fresh keyboard, after the restore, backs up to the same payload that the filled one did.
    QCOMPARE(fileBytes(page->lastBackupPath()).mid(HeaderSize), payload);
}

// With "Back up the keyboard first" the restore never starts unless that backup was saved.
void BackupPageTest::restoreWaitsForItsBackup()
{
    // A filled keyboard, so this first backup has data worth protecting.
    keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
    fill(keyboard->keyboard());
    QVERIFY(openWindow());
    QVERIFY(press("saveBackupPushButton", SIGNAL(backupFinished(bool))));
    // Only the file name is kept, because select() matches the tree's display text.
    const QString file = QFileInfo(page->lastBackupPath()).fileName();
    QTRY_VERIFY(window->progressIndicator()->isHidden());

    swapKeyboard();
    // Added after swapKeyboard(), so only the new keyboard has it, and the first backup was taken
    // without it.
    keyboard->keyboard().addFaults(QStringLiteral("rjc:HBR:5"));
    select(file);
    BoxRecorder boxes([](QMessageBox &) { return QMessageBox::Yes; });
    QSignalSpy restored(page, SIGNAL(restoreFinished(bool)));
    part<QPushButton>("loadBackupPushButton")->click();
    QVERIFY(restored.wait(60000));
    QCOMPARE(restored.first().first().toBool(), false);
    QCOMPARE(backupFiles(), QStringList{file});  // no partial safety backup
    QVERIFY(!keyboard->keyboard().memory().area(30, 0).occupied);
    for (const sim::TranscriptEntry &e : keyboard->keyboard().transcript())  // no memory area went out
        QVERIFY(!(e.direction == sim::Direction::In && e.type == 5 && quint8(e.bytes[6]) == 31));
    // Two boxes: the confirmation, then the error.
    QTRY_COMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts().last(), QStringLiteral("Communication Error"));
    QTRY_VERIFY(window->progressIndicator()->isHidden());
}

void BackupPageTest::failedRestoreSaysHowFarItGot()
{
    // Not filled, so the backup is of empty memory.
    keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
    QVERIFY(openWindow());
    QVERIFY(press("saveBackupPushButton", SIGNAL(backupFinished(bool))));
    QTRY_VERIFY(window->progressIndicator()->isHidden());
    // With backup-first off, no safety backup is written, which is why only one file remains at
    // the end.
    part<QCheckBox>("checkBoxBackupFirst")->setChecked(false);
    select(QFileInfo(page->lastBackupPath()).fileName());
    // Added after the backup, so only the restore meets it.
    keyboard->keyboard().addFaults(QStringLiteral("rjc:HBS:2000"));
    BoxRecorder boxes([](QMessageBox &) { return QMessageBox::Yes; });
    QSignalSpy restored(page, SIGNAL(restoreFinished(bool)));
    part<QPushButton>("loadBackupPushButton")->click();
    QVERIFY(restored.wait(60000));
    QCOMPARE(restored.first().first().toBool(), false);
    QTRY_COMPARE(boxes.texts().size(), 2);
    QVERIFY2(boxes.texts().last().startsWith(QStringLiteral("Restore Incomplete\n")), qPrintable(boxes.texts().last()));
    QVERIFY(boxes.texts().last().contains(QStringLiteral("partly restored memory")));
    QCOMPARE(backupFiles().size(), 1);
}

void BackupPageTest::restoreChecksTheBackupFirst_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("uncheckedAnswer");  // to the question about a backup without a checksum
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("lastBox");       // its start
    // A damaged file fails before anything is sent, and its last box announces that.
    QTest::newRow("one bit flipped") << "flip" << true << false << "Backup Damaged: Nothing Restored\n";
    // Answering No to the unchecked backup's question leaves nothing restored.
    QTest::newRow("no checksum, not restored unchecked") << "remove" << false << false << "";
    // Answering Yes lets the data go out; lastBox stays empty for both remove rows because their
    // branch never reads it.
    QTest::newRow("no checksum, restored unchecked") << "remove" << true << true << "";
}

void BackupPageTest::restoreChecksTheBackupFirst()
{
    QFETCH(QString, damage);
    QFETCH(bool, uncheckedAnswer);
    QFETCH(bool, restored);
    QFETCH(QString, lastBox);
    const QString path = backedUp();
    QVERIFY(!path.isEmpty());
    if (damage == "flip") {
        QByteArray bytes = fileBytes(path);
        // XOR with 0x01 flips the lowest bit of file byte 44, which is 20 bytes into the payload.
        bytes[HeaderSize + 20] = char(bytes[HeaderSize + 20] ^ 0x01);
        // The file closes when this block ends, so the rewritten bytes are on disk before the
        // restore reads them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    } else {
        // The .sha256 file beside the backup is its checksum; without it the backup cannot be
        // checked.
        QVERIFY(QFile::remove(path + QStringLiteral(".sha256")));
    }
    // With backup-first off, the restore is the only traffic in the transcript, and no second file
    // is written.
    part<QCheckBox>("checkBoxBackupFirst")->setChecked(false);
    select(QFileInfo(path).fileName());
    // Answers No only to the question containing "cannot be checked", and only when
    // uncheckedAnswer is false; every other box, the confirmation included, gets Yes. Row two
    // therefore sends nothing, while row three sends the area data.
    BoxRecorder boxes([uncheckedAnswer](QMessageBox &box) {
        return box.text().contains(QStringLiteral("cannot be checked")) && !uncheckedAnswer ? QMessageBox::No
                                                                                           : QMessageBox::Yes;
    });
    QSignalSpy finished(page, SIGNAL(restoreFinished(bool)));
    part<QPushButton>("loadBackupPushButton")->click();
    // count() covers a finish that was emitted before wait() is called.
    QVERIFY(finished.count() > 0 || finished.wait(60000));
    QCOMPARE(finished.first().first().toBool(), restored);
    // The transcript was cleared in backedUp(), so any area sent here came from this restore.
    QCOMPARE(memoryAreaWentOut(), restored);
    if (damage == "remove") {
        QTRY_COMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts().at(1).contains(QStringLiteral("without a check")), qPrintable(boxes.texts().at(1)));
    } else {
        QTRY_COMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts().last().startsWith(lastBox), qPrintable(boxes.texts().last()));
    }
    QTRY_VERIFY(window->progressIndicator()->isHidden());
}

void BackupPageTest::restoreIsReadBack_data()
{
    QTest::addColumn<bool>("verify");  // the Preference box
    QTest::newRow("read back") << true;
    QTest::newRow("not read back") << false;
}

// A keyboard that stores one area differently fails the restore; the box names the area and the
// backup taken just before.
void BackupPageTest::restoreIsReadBack()
{
    QFETCH(bool, verify);
    const QString path = backedUp();
    QVERIFY(!path.isEmpty());
    // Toggling the box writes straight through to Settings, as the next line checks.
    part<QCheckBox>("checkBoxVerifyRestore")->setChecked(verify);
    QCOMPARE(etc::Settings::instance()->verifyRestore, verify);
    // Added after backedUp(), so the saved backup holds the unaltered data.
    keyboard->keyboard().addFaults(QStringLiteral("alter:31:5@100"));
    select(QFileInfo(path).fileName());
    BoxRecorder boxes([](QMessageBox &) { return QMessageBox::Yes; });
    QSignalSpy finished(page, SIGNAL(restoreFinished(bool)));
    part<QPushButton>("loadBackupPushButton")->click();
    QVERIFY(finished.count() > 0 || finished.wait(60000));
    // Without read-back the differently stored area goes unnoticed and the restore reports
    // success; with read-back it reports failure.
    QCOMPARE(finished.first().first().toBool(), !verify);
    QTRY_VERIFY(window->progressIndicator()->isHidden());
    if (!verify) {
        // Only the confirmation appears.
        QCOMPARE(boxes.texts().size(), 1);
        return;
    }
    QTRY_COMPARE(boxes.texts().size(), 2);
    const QString box = boxes.texts().last();
    QVERIFY2(box.startsWith(QStringLiteral("Restore Failed\n")), qPrintable(box));
    QVERIFY2(box.contains(QStringLiteral("memory area(s) 6 of 56")), qPrintable(box));
    // checkBoxBackupFirst was left on, so the restore took a new backup, and the failure box names
    // that backup rather than the one restored.
    QVERIFY2(box.contains(page->lastBackupPath()) && page->lastBackupPath() != path, qPrintable(box));
}

void BackupPageTest::keyboardSideNeedsAKeyboard()
{
    // keyboard is null at this point, never set or already reset by cleanup(), so the search finds
    // nothing; the window is never shown.
    window = std::make_unique<gui::MainWindow>();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchingForKeyboard(), 10000);
    QVERIFY(!window->isKeyboardConnected());
    QVERIFY(!part<QWidget>("widgetBackupSendReceive")->isEnabled());
    QVERIFY(!part<QWidget>("widgetBackupKeyboard")->isEnabled());
    QCOMPARE(part<QLabel>("labelBackupKeyboardName")->text(), QStringLiteral("<Disconnected>"));
    keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
    // The reload button starts a new search, which finds the simulator created just before.
    part<QPushButton>("backupReloadButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->isKeyboardConnected(), 10000);
    QVERIFY(part<QWidget>("widgetBackupSendReceive")->isEnabled());
    QCOMPARE(part<QLabel>("labelBackupKeyboardName")->text(), QStringLiteral("Ferro-B1"));
}

VK_GUI_TEST_MAIN(BackupPageTest)
#include "tst_backuppage.moc"
