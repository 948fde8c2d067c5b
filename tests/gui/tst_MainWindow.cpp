// The main window against the simulated keyboard: start-up states, reconnection, busy gating, close.
#include "app/DeviceNotifyRegister.h"
#include "app/Settings.h"
#include "app/Timing.h"
#include "comm/AbstractCommand.h"
#include "comm/KeyboardCommunicator.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/DataCategoryComboBox.h"
#include "gui/MainTabWidget.h"
#include "gui/KeyboardConnection.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "gui_test_helper.h"
#include "gui/KeyboardPaneNotice.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBus.h"
#include "midi/backend/VirtualPeer.h"
#include "VirtualKeyboard.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTreeView>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace qel::vkpr;
using etc::DeviceNotifyRegister;
using gui::MainWindow;

namespace {

const QString keyboardName = QStringLiteral("usb#vid_1209&pid_7d07#/devices/pci0000:00/usb1/1-2");
const QString mouseName = QStringLiteral("usb#vid_046d&pid_c52b#/devices/pci0000:00/usb1/1-3");

// A long-running command that holds the worker until the test lets it go (or it is cancelled).
class HeldCommand : public comm::AbstractCommand
{
public:
    explicit HeldCommand(midi::DeviceHandler *device) : AbstractCommand(device) {}
    std::atomic<bool> release{false};

protected:
    void step() override
    {
        while (!release && !isAborted())
            QThread::msleep(1);
        stop();
    }
    QVariant result() const override { return QVariant(); }
    bool clearsInputAtStart() const override { return false; }
};

// Requests the keyboard received from the computer since the transcript was last cleared.
int requestsSeen(sim::VirtualKeyboard &keyboard)
{
    int count = 0;
    for (const QString &line : keyboard.keyboard().summary())
        count += line.startsWith(QLatin1String("in:"));
    return count;
}

QString notice(const MainWindow &window)
{
    const QLabel *label = window.findChild<QLabel *>(QStringLiteral("keyboardPaneNotice"));
    return label && label->isVisibleTo(label->parentWidget()) ? label->text() : QString();
}

QStringList tabTexts(const MainWindow &window)
{
    QStringList texts;
    const QTabBar *bar = window.tabWidget()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        texts << bar->tabText(i);
    return texts;
}

// Silent hardware port pairs, as a MIDI interface with nothing attached shows them.
class SilentPorts
{
public:
    explicit SilentPorts(int count)
    {
        for (int i = 0; i < count; ++i)
            peers << midi::VirtualPeer::silent(QStringLiteral("Interface port %1").arg(i + 1));
    }
    QList<int> questionsEach() const
    {
        QList<int> counts;
        for (const auto &peer : peers)
            counts << peer->receivedCount();
        return counts;
    }
    int questions() const
    {
        int total = 0;
        for (int n : questionsEach())
            total += n;
        return total;
    }
    bool waitForQuestions(int count) const
    {
        for (int i = 0; i < 500 && questions() < count; ++i)
            QTest::qWait(10);
        return questions() >= count;
    }

private:
    QList<std::shared_ptr<midi::VirtualPeer>> peers;
};

template <typename T>
T *part(const MainWindow &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("the window has no %s", name);
    return widget;
}

}

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        gui::MessageDialog::instance();
        midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
        shrinkTiming();
    }
    void cleanupTestCase()
    {
        etc::Timing::current().reset();
    }
    void cleanup()
    {
        if (held)
            static_cast<HeldCommand *>(held.data())->release = true;
        window.reset();
        held.reset();
        keyboard.reset();
        shrinkTiming();
    }

    // Runs first, while the settings file does not exist yet.
    void startsDisconnectedWithoutKeyboard()
    {
        QVERIFY(!QFile::exists(etc::Settings::instance()->fileName()));
        window = openWindow();
        window->show();
        QCOMPARE(window->windowTitle(), QStringLiteral("ORVEN Vault Keeper for Ferro <Disconnected>"));
        QVERIFY(!window->isKeyboardConnected());
        QCOMPARE(part<QLabel>(*window, "labelKeyboardName")->text(), QStringLiteral("<Disconnected>"));
        QCOMPARE(part<QLabel>(*window, "labelBackupKeyboardName")->text(), QStringLiteral("<Disconnected>"));
        QVERIFY(!part<QWidget>(*window, "widgetTransferKeyboard")->isEnabled());
        QVERIFY(!part<QWidget>(*window, "keyboardTreeView")->isEnabled());
        QCOMPARE(notice(*window), gui::KeyboardPaneNotice::notFoundText());

        QCOMPARE(tabTexts(*window), (QStringList{"Transfer", "Vault", "Preference"}));
        QVERIFY(part<QLabel>(*window, "labelKeyboardName")->isHidden());
        QVERIFY(part<QLabel>(*window, "trashLabel")->isHidden());
        QVERIFY(part<QFrame>(*window, "frame_12")->isHidden());
        QVERIFY(window->progressIndicator()->isHidden());
        QCOMPARE(window->size(), QSize(800, 600));

        // The Preference page: the data folder exists and is shown, the revision line is filled.
        const QString folder = etc::Settings::instance()->mainDataDirectory;
        QVERIFY(QDir(folder).exists());
        QCOMPARE(QDir::fromNativeSeparators(part<QLineEdit>(*window, "lineEditPcDirectory")->text()), folder);
        QVERIFY(part<QLabel>(*window, "revisionLabel")->text().startsWith(QLatin1String("Revision : ")));
        QVERIFY(part<QLabel>(*window, "revisionLabel")->text().size() > QStringLiteral("Revision : ").size());
    }

    void startsConnectedWithTheSimulator()
    {
        plugKeyboard();
        window = openWindow();
        QVERIFY(window->isKeyboardConnected());
        QCOMPARE(window->windowTitle(), QStringLiteral("ORVEN Vault Keeper for Ferro"));
        QCOMPARE(part<QLabel>(*window, "labelBackupKeyboardName")->text(), QStringLiteral("Ferro-B1"));
        QVERIFY(part<QWidget>(*window, "widgetTransferKeyboard")->isEnabled());
        const QSettings stored(etc::Settings::instance()->fileName(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("LastConnectedModel")).toString(), QStringLiteral("Ferro-B1"));

        auto *categories = part<gui::DataCategoryComboBox>(*window, "comboBoxNormal");
        QStringList entries;
        for (int i = 0; i < categories->count(); ++i)
            entries << categories->itemText(i);
        QCOMPARE(entries, (QStringList{"ALL", "Tone", "Rhythm", "Multi Track Rec Song", "Registration Bank",
                                       "Phrase Set"}));
        // "ALL" lists no areas: the pane says what to do; a category shows its areas and no notice.
        QCOMPARE(categories->currentText(), QStringLiteral("ALL"));
        QCOMPARE(notice(*window), gui::KeyboardPaneNotice::chooseCategoryText());
        categories->setCurrentIndex(categories->findText(QStringLiteral("Rhythm")));
        QCOMPARE(notice(*window), QString());
    }

    void reloadButton()
    {
        plugKeyboard();
        window = openWindow();
        QVERIFY(window->isKeyboardConnected());
        keyboard->keyboard().clearTranscript();
        auto *reload = part<QPushButton>(*window, "transferReloadButton");
        reload->click();
        QCoreApplication::processEvents();
        QCOMPARE(requestsSeen(*keyboard), 0);
        QVERIFY(window->isKeyboardConnected());

        // The removal notice asks the keyboard without waiting for the answer; no answer: disconnected.
        keyboard->unplug();
        expectNoAnswer();
        window->keyboardConnection()->deviceChanged(DeviceNotifyRegister::DeviceRemoveComplete, keyboardName);
        QVERIFY(window->keyboardConnection()->isRemovalCheckPending());
        QVERIFY(window->isKeyboardConnected());
        QTRY_VERIFY(!window->isKeyboardConnected());
        QVERIFY(!window->keyboardConnection()->isRemovalCheckPending());
        expectAnswers();

        // Disconnected: the press connects at once.
        auto *categories = part<gui::DataCategoryComboBox>(*window, "comboBoxNormal");
        categories->setCurrentIndex(categories->findText(QStringLiteral("Rhythm")));
        const QAbstractItemModel *areas = part<QTreeView>(*window, "keyboardTreeView")->model();
        QCOMPARE(areas->rowCount(), 1);                 // the empty row of a pane without keyboard
        keyboard->plug();
        reload->click();
        QVERIFY(window->isSearchingForKeyboard());
        waitForSearch(*window);
        QVERIFY(window->isKeyboardConnected());
        QCOMPARE(window->windowTitle(), MainWindow::connectedTitle());
        // Found after the press: the pane lists the chosen category's areas.
        QVERIFY(areas->rowCount() > 1);
    }

    void arrivalsAreCoalescedIntoOneAttempt()
    {
        // One reconnect's worth of requests, to compare with.
        plugKeyboard();
        window = openWindow();
        keyboard->keyboard().clearTranscript();
        keyboard->unplug();
        expectNoAnswer();
        window->keyboardConnection()->deviceChanged(DeviceNotifyRegister::DeviceRemoveComplete, keyboardName);
        QTRY_VERIFY(!window->isKeyboardConnected());
        expectAnswers();
        keyboard->plug();
        keyboard->keyboard().clearTranscript();
        window->reconnect();
        waitForSearch(*window);
        QVERIFY(window->isKeyboardConnected());
        const int oneAttempt = requestsSeen(*keyboard);
        QVERIFY(oneAttempt > 0);

        keyboard->unplug();
        expectNoAnswer();
        window->keyboardConnection()->deviceChanged(DeviceNotifyRegister::DeviceRemoveComplete, keyboardName);
        QTRY_VERIFY(!window->isKeyboardConnected());
        expectAnswers();
        keyboard->plug();
        keyboard->keyboard().clearTranscript();

        // Arrivals half a delay apart restart it: a scheduling pause of half the delay would let it
        // fire between two of them, so the delay is long enough that no pause makes it.
        etc::Timing::current().reconnectDelayMs = 1000;
        window->keyboardConnection()->deviceChanged(DeviceNotifyRegister::DeviceArrival, mouseName);
        QVERIFY(!window->keyboardConnection()->isReconnectPending());
        for (int i = 0; i < 3; ++i) {
            window->keyboardConnection()->deviceChanged(DeviceNotifyRegister::DeviceArrival, keyboardName.toUpper());
            QVERIFY(window->keyboardConnection()->isReconnectPending());
            QTest::qWait(etc::Timing::current().reconnectDelayMs / 2);
            QVERIFY(!window->isKeyboardConnected());
        }
        QCOMPARE(requestsSeen(*keyboard), 0);
        QTRY_VERIFY(window->isKeyboardConnected());
        QCOMPARE(window->windowTitle(), MainWindow::connectedTitle());
        QTest::qWait(etc::Timing::current().reconnectDelayMs * 2);
        QCOMPARE(requestsSeen(*keyboard), oneAttempt);

        // Plugging the keyboard in while connected does nothing.
        window->keyboardConnection()->deviceChanged(DeviceNotifyRegister::DeviceArrival, keyboardName);
        QVERIFY(!window->keyboardConnection()->isReconnectPending());
    }

    void removalOfAnotherDeviceIsIgnored()
    {
        plugKeyboard();
        window = openWindow();
        keyboard->keyboard().clearTranscript();
        window->keyboardConnection()->deviceChanged(DeviceNotifyRegister::DeviceRemoveComplete, mouseName);
        QCOMPARE(requestsSeen(*keyboard), 0);
        QVERIFY(window->isKeyboardConnected());
        // The keyboard's removal notice while it still answers: nothing changes.
        window->keyboardConnection()->deviceChanged(DeviceNotifyRegister::DeviceRemoveComplete, keyboardName);
        QTRY_VERIFY(!window->keyboardConnection()->isRemovalCheckPending());
        QCOMPARE(requestsSeen(*keyboard), 1);
        QVERIFY(window->isKeyboardConnected());
    }

    // A heavy command greys the other tab; removal is checked only once the command has ended.
    void busyWindow()
    {
        plugKeyboard();
        window = openWindow();
        window->show();
        QVERIFY(window->isKeyboardConnected());
        HeldCommand *command = startHeldCommand();
        QTRY_VERIFY(!window->progressIndicator()->isHidden());
        QVERIFY(window->tabWidget()->isTabEnabled(0));
        QVERIFY(!window->tabWidget()->isTabEnabled(1));

        keyboard->unplug();
        expectNoAnswer();
        window->keyboardConnection()->deviceChanged(DeviceNotifyRegister::DeviceRemoveComplete, keyboardName);
        QVERIFY(window->isKeyboardConnected());

        QSignalSpy hided(window->progressIndicator(), &gui::CommandProgressIndicator::hided);
        command->release = true;
        QVERIFY(hided.wait(10000));
        QVERIFY(window->tabWidget()->isTabEnabled(1));
        QTRY_VERIFY(!window->isKeyboardConnected());
        QCOMPARE(window->windowTitle(), MainWindow::disconnectedTitle());
    }

    // Behind silent ports the search waits out one probe limit; the window goes on meanwhile, says
    // what it is doing, and says what to do when no keyboard answered.
    void windowKeepsRunningWhileSearching()
    {
        const SilentPorts silent(4);
        etc::Timing::current().probeMs = 500;
        QList<int> questionsAtTick;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            if (window && window->isSearchingForKeyboard())
                questionsAtTick << silent.questions();
        });
        ticker.start(10);
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(window->isSearchingForKeyboard());
        QCOMPARE(notice(*window), gui::KeyboardPaneNotice::searchingText());
        QVERIFY(!window->isKeyboardConnected());
        waitForSearch(*window);
        ticker.stop();
        QCOMPARE(silent.questions(), 4);
        // The timer went on firing while the questions waited for their answers.
        QVERIFY(std::count_if(questionsAtTick.cbegin(), questionsAtTick.cend(), [](int n) { return n >= 1; }) >= 2);
        QCOMPARE(notice(*window), gui::KeyboardPaneNotice::notFoundText());
        QCOMPARE(window->windowTitle(), MainWindow::disconnectedTitle());
        QVERIFY(!part<QWidget>(*window, "widgetTransferKeyboard")->isEnabled());
    }

    void closingDuringASearchDoesNotWaitForIt()
    {
        const SilentPorts silent(4);
        // Long enough that the first port's limit cannot pass before the close on a busy machine;
        // the close does not wait for it.
        etc::Timing::current().probeMs = 10000;
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(silent.waitForQuestions(1));
        BoxRecorder recorder;
        QVERIFY(window->close());
        QVERIFY(recorder.boxes.isEmpty());
        window.reset();
        // The search ended with the window: the ports were asked once, together, and nothing followed.
        QVERIFY(midi::VirtualBus::instance().waitUntilIdle(5000));
        QCOMPARE(silent.questions(), 4);
    }

    void newSearchReplacesTheRunningOne()
    {
        const SilentPorts silent(3);
        etc::Timing::current().probeMs = 300;
        window = std::make_unique<MainWindow>();
        QSignalSpy finished(window->communicator(), &comm::KeyboardCommunicator::keyboardSearchFinished);
        QVERIFY(silent.waitForQuestions(1));
        // The first search has asked one port, or on a busy machine maybe two, by the press.
        const QList<int> before = silent.questionsEach();
        part<QPushButton>(*window, "transferReloadButton")->click();
        QVERIFY(window->isSearchingForKeyboard());
        waitForSearch(*window);
        QVERIFY(midi::VirtualBus::instance().waitUntilIdle(5000));
        QCOMPARE(finished.count(), 1);                  // the abandoned search reports nothing
        // The new search asked every port once; the abandoned one asked nothing more.
        QList<int> expected;
        for (int n : before)
            expected << n + 1;
        QCOMPARE(silent.questionsEach(), expected);
    }

    void closingWhileBusyAsksFirst()
    {
        plugKeyboard();
        window = openWindow();
        window->show();
        HeldCommand *command = startHeldCommand();
        QTRY_VERIFY(!window->progressIndicator()->isHidden());
        QSignalSpy cancelled(window->progressIndicator(), &gui::CommandProgressIndicator::cancelRequested);

        BoxRecorder recorder([](QMessageBox &) { return QMessageBox::No; });
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(recorder.texts(), QStringList{"Exit?"});
        QCOMPARE(cancelled.count(), 0);
        QVERIFY(!command->isDone());

        recorder.setAnswer([](QMessageBox &) { return QMessageBox::Yes; });
        QVERIFY(window->close());
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(cancelled.count(), 1);
        QTRY_VERIFY(command->isDone());
    }

    void closingWhenIdleAsksNothing()
    {
        window = openWindow();
        window->show();
        BoxRecorder recorder;
        QVERIFY(window->close());
        QVERIFY(recorder.boxes.isEmpty());
    }

    void windowSizeIsStored()
    {
        window = openWindow();
        window->show();
        window->resize(900, 700);
        window.reset();
        const QSettings stored(etc::Settings::instance()->fileName(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("WindowWidth")).toInt(), 900);
        QCOMPARE(stored.value(QStringLiteral("WindowHeight")).toInt(), 700);
        window = openWindow();
        QCOMPARE(window->size(), QSize(900, 700));
    }

    void dataFolderFromThePreferencePage()
    {
        window = openWindow();
        QTemporaryDir chosen;
        const QString folder = chosen.filePath(QStringLiteral("mine"));
        auto *editor = part<QLineEdit>(*window, "lineEditPcDirectory");
        editor->setText(QDir::toNativeSeparators(folder));
        QCOMPARE(etc::Settings::instance()->mainDataDirectory == folder, false);  // not per keystroke
        QMetaObject::invokeMethod(editor, "editingFinished");
        QCOMPARE(etc::Settings::instance()->mainDataDirectory, folder);
        const QSettings stored(etc::Settings::instance()->fileName(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("MainDataDirectory")).toString(), folder);
    }

    // The Preference switch puts the other pages back in the form's order, is stored, and the
    // busy gating covers pages put back while a command runs.
    void showAllPagesSwitch()
    {
        const QStringList all{"Transfer", "Vault", "Backup", "Package Edit", "Package Transfer", "Audio", "Preference"};
        window = openWindow();
        window->show();
        auto *box = part<QCheckBox>(*window, "checkBoxShowAllPages");
        QVERIFY(!box->isChecked());
        window->tabWidget()->setCurrentWidget(part<QWidget>(*window, "tabPreference"));
        box->setChecked(true);
        QCOMPARE(tabTexts(*window), all);
        QCOMPARE(window->tabWidget()->currentWidget()->objectName(), QStringLiteral("tabPreference"));
        QCOMPARE(QSettings(etc::Settings::instance()->fileName(), QSettings::IniFormat)
                     .value(QStringLiteral("ShowAllPages")).toBool(), true);

        window = openWindow();
        QCOMPARE(tabTexts(*window), all);
        auto *tabs = window->tabWidget();
        tabs->setCurrentWidget(part<QWidget>(*window, "tabPreference"));
        part<QCheckBox>(*window, "checkBoxShowAllPages")->setChecked(false);
        QCOMPARE(tabTexts(*window), (QStringList{"Transfer", "Vault", "Preference"}));
        tabs->disableTabWithoutCurrent();
        part<QCheckBox>(*window, "checkBoxShowAllPages")->setChecked(true);
        QCOMPARE(tabTexts(*window), all);
        for (int i = 0; i < tabs->count(); ++i)
            QCOMPARE(tabs->isTabEnabled(i), tabs->widget(i) == tabs->currentWidget());
        tabs->enableAllTab();
        part<QCheckBox>(*window, "checkBoxShowAllPages")->setChecked(false);
        QCOMPARE(QSettings(etc::Settings::instance()->fileName(), QSettings::IniFormat)
                     .value(QStringLiteral("ShowAllPages")).toBool(), false);
    }

private:
    static void shrinkTiming()
    {
        etc::Timing::current().reset();
        etc::Timing::current().scale(0.02);
        // The simulator must be found even on a busy machine; the probe limit costs time only where
        // ports stay silent, and those tests set their own.
        etc::Timing::current().probeMs = 10000;
        expectAnswers();
    }

    // Where the keyboard answers, a late answer only means a busy machine: a limit it cannot miss.
    static void expectAnswers() { etc::Timing::current().replyMs = 10000; }
    // Where it is gone, the window learns so only when the limit passes: keep that short.
    static void expectNoAnswer() { etc::Timing::current().replyMs = 80; }

    // A new window once its first search for the keyboard has answered.
    static std::unique_ptr<MainWindow> openWindow()
    {
        auto opened = std::make_unique<MainWindow>();
        waitForSearch(*opened);
        return opened;
    }
    static void waitForSearch(const MainWindow &w)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!w.isSearchingForKeyboard(), 10000);
    }

    void plugKeyboard()
    {
        keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
        QVERIFY(keyboard);
    }

    // Queued as a pane queues a transfer: counted, wired to the panel, announced as heavy.
    HeldCommand *startHeldCommand()
    {
        gui::CommandProgressIndicator *panel = window->progressIndicator();
        auto *command = new HeldCommand(window->communicator()->handler());
        command->setInfo(QStringLiteral("Sending \"a.AC7\""));
        panel->incrementCommandCountMax();
        held = window->communicator()->registerHeavyCommand(command, [panel](comm::AbstractCommand *c) {
            QObject::connect(c, &comm::AbstractCommand::started, panel,
                             qOverload<const QVariant &>(&gui::CommandProgressIndicator::start));
            QObject::connect(c, qOverload<QVariant>(&comm::AbstractCommand::finished), panel,
                             &gui::CommandProgressIndicator::incrementCommandCountCurrent);
            QObject::connect(panel, &gui::CommandProgressIndicator::cancelRequested, c,
                             &comm::AbstractCommand::cancel);
        });
        return command;
    }

    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<MainWindow> window;
    QSharedPointer<comm::AbstractCommand> held;  // keeps the command readable after it has run
};

VK_GUI_TEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
