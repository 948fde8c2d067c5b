// The window without a mouse: every keyboard action from the menu bar or a key, against the
// simulated keyboard, checking its memory after each step; the status bar says what happened.
#include "app/Settings.h"
#include "app/Timing.h"
#include "comm/CommunicationThread.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "data/MusicPresetDataCategory.h"
#include "data/Profile01Info.h"
#include "data/RhythmDataCategory.h"
#include "file/KeyboardCopies.h"
#include "file/SampleDataFiles.h"
#include "file/Vault.h"
#include "gui/KeyboardCopyMarks.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/DataCategoryComboBox.h"
#include "gui/HistoryTreeView.h"
#include "gui/KeyboardTreeView.h"
#include "gui/MainTabWidget.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "gui/PcTreeView.h"
#include "gui/StatusBar.h"
#include "gui_test_helper.h"
#include "midi/backend/MidiBackend.h"
#include "Keyboard.h"
#include "Model.h"
#include "VirtualKeyboard.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace qel::vkpr;

namespace {

constexpr int rhythmCategory = 30;
constexpr int presetCategory = 39;
constexpr int waitMs = 30000;

template <typename T>
T *part(const QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("the window has no %s", name);
    return widget;
}

}

class WindowActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuBarOffersEveryAction();
    void everyActionWithKeysAndMenusOnly();
    void contextMenuOpensFromTheKeyboard_data();
    void contextMenuOpensFromTheKeyboard();

private:
    // The action of the menu `menu` whose text is `text`, as a person reads the menu bar.
    QAction *menuAction(const QString &menu, const QString &text) const;
    // Focuses `view` and makes `row` current and selected with the arrow keys.
    void selectRowByKeys(QAbstractItemView *view, int row);
    void chooseCategory(const data::DataCategory *category);
    bool idle() const;
    QByteArray rhythm(int index) const;
    QString statusText() const { return part<gui::StatusBar>(*window, "statusBar")->outcomeText(); }
    // The copy mark of a row of the Transfer page's keyboard pane.
    int markOf(int row) const
    {
        return keyboardView->areaModel()->item(row, gui::KeyboardTreeView::NameColumn)->data(gui::KeyboardCopyMarks::StateRole).toInt();
    }

    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<gui::MainWindow> window;
    std::unique_ptr<BoxRecorder> boxes;
    gui::KeyboardTreeView *keyboardView = nullptr;
    gui::PcTreeView *pcView = nullptr;
};

void WindowActions::initTestCase()
{
    gui::MessageDialog::instance();
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    etc::Timing::current().scale(0.1);
    etc::Timing::current().probeMs = 500;
}

void WindowActions::init()
{
    // Platform 1 with music presets besides, so that one category can be deleted.
    sim::Model model = *sim::Model::byName(QStringLiteral("Ferro-A1"));
    model.categories.insert(presetCategory, sim::CategorySpec{50, 65532, 4096, QStringLiteral("PRESET")});
    keyboard = std::make_unique<sim::VirtualKeyboard>(std::make_shared<sim::Keyboard>(model),
                                                      QString::fromLatin1(sim::VirtualKeyboard::DefaultPortName));
    QDir(etc::Settings::instance()->mainDataDirectory).removeRecursively();
    etc::Settings::instance()->keepReplaced = true;
    boxes = std::make_unique<BoxRecorder>([](QMessageBox &) { return int(QMessageBox::Yes); });
    window = std::make_unique<gui::MainWindow>();
    window->resize(1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchingForKeyboard(), 10000);
    QVERIFY(window->isKeyboardConnected());
    keyboardView = part<gui::KeyboardTreeView>(*window, "keyboardTreeView");
    pcView = part<gui::PcTreeView>(*window, "pcTreeView");
    chooseCategory(data::RhythmDataCategory::instance());
}

void WindowActions::cleanup()
{
    window.reset();
    boxes.reset();
    keyboard.reset();
}

QAction *WindowActions::menuAction(const QString &menu, const QString &text) const
{
    for (QAction *top : window->menuBar()->actions()) {
        if (top->text().remove(QLatin1Char('&')) != menu || !top->menu())
            continue;
        emit top->menu()->aboutToShow();
        for (QAction *action : top->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

void WindowActions::selectRowByKeys(QAbstractItemView *view, int row)
{
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(view, Qt::Key_Down);
}

void WindowActions::chooseCategory(const data::DataCategory *category)
{
    auto *categories = part<gui::DataCategoryComboBox>(*window, "comboBoxNormal");
    const int index = categories->findText(category->displayName());
    QVERIFY(index >= 0);
    // As a person does it: focus the selector and step to the entry.
    categories->setFocus(Qt::TabFocusReason);
    QTest::keyClick(categories, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(categories, Qt::Key_Down);
    QCOMPARE(categories->currentIndex(), index);
    QTRY_VERIFY(keyboardView->areaModel()->rowCount() > 3);
}

bool WindowActions::idle() const
{
    return window->communicator()->communicationThread()->isIdle() && window->progressIndicator()->isHidden();
}

QByteArray WindowActions::rhythm(int index) const
{
    return file::SampleDataFiles::areaPayload(data::RhythmDataCategory::instance(), index);
}

void WindowActions::menuBarOffersEveryAction()
{
    QStringList menus;
    for (QAction *top : window->menuBar()->actions())
        menus << top->text().remove(QLatin1Char('&'));
    // Pages with actions of their own add a menu before Help.
    QCOMPARE(menus.mid(0, 3), (QStringList{"File", "Keyboard", "View"}));
    QCOMPARE(menus.last(), QStringLiteral("Help"));
    const QList<QPair<QString, QString>> expected{
        {"File", "Open Data Folder"},       {"File", "Quit"},
        {"Keyboard", "Send to Keyboard"},   {"Keyboard", "Receive to Computer"},
        {"Keyboard", "Delete from Keyboard…"}, {"Keyboard", "Back Up Keyboard"},
        {"Keyboard", "Restore Keyboard…"},  {"Keyboard", "Reload"},
        {"View", "Transfer"},               {"View", "Preference"},
        {"View", "MIDI Log"},               {"Help", "Manual"},
        {"Help", "About"}};
    for (const auto &[menu, text] : expected)
        QVERIFY2(menuAction(menu, text), qPrintable(menu + " > " + text));
    // The Transfer page's buttons run the same actions.
    QCOMPARE(part<QPushButton>(*window, "sendButton")->text(), QStringLiteral("Send →"));
    QCOMPARE(part<QPushButton>(*window, "receiveButton")->text(), QStringLiteral("← Receive"));
    // The status bar names the keyboard.
    QCOMPARE(part<gui::StatusBar>(*window, "statusBar")->keyboardText(), QStringLiteral("Ferro-A1, VK7-1"));

    // View > Preference moves to that page.
    menuAction("View", "Preference")->trigger();
    QCOMPARE(window->tabWidget()->tabText(window->tabWidget()->currentIndex()), QStringLiteral("Preference"));
}

void WindowActions::everyActionWithKeysAndMenusOnly()
{
    const QDir folder(etc::Settings::instance()->mainDataDirectory);
    const QString first = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 1, folder);
    pcView->reload();
    QTRY_VERIFY(keyboardView->rowText(2).isEmpty());

    // Send: the keyboard pane's row 3 (Rhythm 3) is chosen, then Enter on the file.
    selectRowByKeys(keyboardView, 2);
    selectRowByKeys(pcView, 0);
    QTest::keyClick(pcView, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(keyboard->keyboard().memory().area(rhythmCategory, 2).data, rhythm(1), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(), waitMs);
    const QString sentName = keyboard->keyboard().memory().area(rhythmCategory, 2).name.trimmed();
    QCOMPARE(statusText(), QStringLiteral("Sent %1 to Rhythm 3.").arg(QFileInfo(first).fileName()));
    // What was sent is known to lie on the computer, whatever name the keyboard gives it.
    QTRY_COMPARE_WITH_TIMEOUT(markOf(2), int(file::KeyboardCopies::OnComputer), waitMs);
    // The file gone, the area's data is only in the Vault.
    QVERIFY(QFile::rename(first, first + QStringLiteral(".away")));
    QTRY_COMPARE_WITH_TIMEOUT(markOf(2), int(file::KeyboardCopies::OnlyInVault), waitMs);
    QVERIFY(QFile::rename(first + QStringLiteral(".away"), first));
    QTRY_COMPARE_WITH_TIMEOUT(markOf(2), int(file::KeyboardCopies::OnComputer), waitMs);

    // Receive: Enter on the keyboard's row writes a file into the data folder.
    QTRY_COMPARE_WITH_TIMEOUT(keyboardView->rowText(2).trimmed(), sentName, waitMs);
    selectRowByKeys(keyboardView, 2);
    const QStringList before = folder.entryList(QDir::Files);
    QTest::keyClick(keyboardView, Qt::Key_Enter);
    QTRY_COMPARE_WITH_TIMEOUT(folder.entryList(QDir::Files).size(), before.size() + 1, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(), waitMs);
    QVERIFY2(statusText().startsWith(QStringLiteral("Received Rhythm 3 into ")), qPrintable(statusText()));
    // The Vault keeps what the receive saw, and the row is marked as held on the computer.
    const QList<file::SnapshotRecord> receipts = file::Vault().receipts(file::Vault::Receipt::Received);
    QCOMPARE(receipts.size(), 1);
    QCOMPARE(receipts.first().areas.first().areaNumber, 3);
    QCOMPARE(receipts.first().areas.first().name, sentName);
    QTRY_COMPARE_WITH_TIMEOUT(markOf(2), int(file::KeyboardCopies::OnComputer), waitMs);

    // Replace it (Send to Keyboard from the menu): the old data is kept in History and the question
    // named the area, its data and the file.
    const QString second = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 2, folder);
    pcView->reload();
    selectRowByKeys(keyboardView, 2);
    pcView->setFocus();
    pcView->selectionModel()->clearSelection();
    const int secondRow = pcView->shownFileNames().indexOf(QFileInfo(second).fileName());
    selectRowByKeys(pcView, secondRow);
    boxes->boxes.clear();
    menuAction("Keyboard", "Send to Keyboard")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(keyboard->keyboard().memory().area(rhythmCategory, 2).data, rhythm(2), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(), waitMs);
    QCOMPARE(boxes->boxes.size(), 1);
    QCOMPARE(boxes->texts().first(), QStringLiteral("Replace Rhythm 3 '%1' with %2,\nSure?")
                                         .arg(sentName, QFileInfo(second).fileName()));
    // One file: nothing to say "to all" about.
    QCOMPARE(int(boxes->boxes.first().buttons), int(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(boxes->boxes.first().informativeText, QStringLiteral("A copy of '%1' is kept in History.").arg(sentName));
    QCOMPARE(statusText(), QStringLiteral("Sent %1 to Rhythm 3; the old '%2' is kept in History.")
                               .arg(QFileInfo(second).fileName(), sentName));

    // Back Up Keyboard from the menu: a new dated file in the backup folder.
    menuAction("Keyboard", "Back Up Keyboard")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!folder.entryList({"*.AL7"}, QDir::Files).isEmpty(), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(), waitMs);
    const QString backup = folder.entryList({"*.AL7"}, QDir::Files).first();
    QVERIFY2(QRegularExpression(QStringLiteral("^Ferro-A1_\\d{6}_\\d{4}\\.AL7$")).match(backup).hasMatch(),
             qPrintable(backup));
    QCOMPARE(statusText(), QStringLiteral("Backed up the keyboard into %1.").arg(folder.filePath(backup)));

    // The History copy goes back: Ctrl+Tab to the History tab, Enter on the kept file.
    auto *fileTabs = part<QTabWidget>(*window, "tabWidgetPcFiles");
    auto *history = part<gui::HistoryTreeView>(*window, "historyTreeView");
    selectRowByKeys(keyboardView, 2);
    pcView->setFocus();
    QTest::keyClick(pcView, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(fileTabs->currentWidget()->objectName(), QStringLiteral("tabPcHistory"));
    history->reload();
    QTRY_VERIFY(!history->shownPaths().isEmpty());
    selectRowByKeys(history, 0);
    QTest::keyClick(history, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(keyboard->keyboard().memory().area(rhythmCategory, 2).data, rhythm(1), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(), waitMs);
    QVERIFY2(statusText().contains(QStringLiteral("to Rhythm 3; the old")), qPrintable(statusText()));

    // Restore Keyboard… from the menu: the file is typed into the file dialog; everything comes back
    // as it was at the backup (Rhythm 3 holds the second file again), after a safety backup.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QFileDialog *>(QApplication::activeModalWidget()));
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QCOMPARE(QDir(dialog->directory()).absolutePath(), folder.absolutePath());
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QTest::keyClicks(name, backup);
        QTest::keyClick(name, Qt::Key_Return);
    });
    boxes->boxes.clear();
    menuAction("Keyboard", "Restore Keyboard…")->trigger();
    QCOMPARE(boxes->texts(), QStringList{QStringLiteral("Restore from \"%1\"?").arg(backup)});
    QTRY_COMPARE_WITH_TIMEOUT(keyboard->keyboard().memory().area(rhythmCategory, 2).data, rhythm(2), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 60000);
    QTRY_COMPARE(statusText(), QStringLiteral("Restored the keyboard from %1.").arg(backup));
    QCOMPARE(folder.entryList({"* before restore.AL7"}, QDir::Files).size(), 1);

    // Delete: only categories the keyboard can delete; here the music presets of an earlier profile.
    keyboard->keyboard().editMemory([](sim::Memory &memory) { memory.store(presetCategory, 4, QByteArray(500, 'p'), "Evening"); });
    data::KeyboardInfo::setCurrentProfile(data::Profile01Info::instance());
    part<gui::DataCategoryComboBox>(*window, "comboBoxNormal")->reloadList(data::Profile01Info::instance());
    chooseCategory(data::MusicPresetDataCategory::instance());
    QTRY_COMPARE_WITH_TIMEOUT(keyboardView->rowText(4).trimmed(), QStringLiteral("Evening"), waitMs);
    selectRowByKeys(keyboardView, 4);
    boxes->boxes.clear();
    QTest::keyClick(keyboardView, Qt::Key_Delete);
    QCOMPARE(boxes->texts(), QStringList{"Delete from the keyboard?"});
    QVERIFY2(boxes->boxes.first().informativeText.startsWith(QStringLiteral("Music Preset 5 'Evening'\n")),
             qPrintable(boxes->boxes.first().informativeText));
    QVERIFY(boxes->boxes.first().informativeText.endsWith(QStringLiteral("A copy of each is kept in History.")));
    QTRY_VERIFY_WITH_TIMEOUT(!keyboard->keyboard().memory().area(presetCategory, 4).occupied, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(idle(), waitMs);
    QTRY_COMPARE(statusText(), QStringLiteral("Deleted 'Evening' from Music Preset 5; a copy is kept in History."));
}

void WindowActions::contextMenuOpensFromTheKeyboard_data()
{
    QTest::addColumn<QString>("pane");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("computer pane, Menu key") << "pcTreeView" << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("keyboard pane, Shift+F10") << "keyboardTreeView" << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void WindowActions::contextMenuOpensFromTheKeyboard()
{
    QFETCH(QString, pane);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto *view = part<QAbstractItemView>(*window, pane.toLatin1().constData());
    view->setFocus();
    QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    QCOMPARE(texts, (QStringList{"Send to Keyboard", "Receive to Computer", "Delete from Keyboard…", "Reload"}));
    // The menu's actions are the window's: the same objects as in the menu bar.
    QCOMPARE(menu->actions().first(), menuAction("Keyboard", "Send to Keyboard"));
    menu->close();
}

VK_GUI_TEST_MAIN(WindowActions)
#include "tst_windowactions.moc"
