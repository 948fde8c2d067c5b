// The window's MIDI Log: a bounded ring of rows, the panel's place in the window and settings, saving,
// and the same lines as the command-line trace for the same exchange.
#include "gui_test_helper.h"

#include "VirtualKeyboard.h"
#include "app/Settings.h"
#include "comm/CommunicationThread.h"
#include "comm/KeyboardCommunicator.h"
#include "app/Timing.h"
#include "app/Translation.h"
#include "comm/MidiLogEntry.h"
#include "comm/MidiLogLine.h"
#include "data/KeyboardInfo.h"
#include "data/RhythmDataCategory.h"
#include "file/SampleDataFiles.h"
#include "gui/DataCategoryComboBox.h"
#include "gui/KeyboardTreeView.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "gui/MidiLogModel.h"
#include "gui/MidiLogPanel.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBus.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <vector>

using namespace qel::vkpr;
using gui::MainWindow;
using gui::MidiLogModel;

namespace {

constexpr int waitMs = 20000;

// An entry told apart by its time stamp.
comm::MidiLogEntry numbered(int n)
{
    return comm::MidiLogEntry::capture(true, QByteArray::fromHex("F07D197F7F09F7"), n);
}

std::vector<comm::MidiLogEntry> batch(int from, int to)
{
    std::vector<comm::MidiLogEntry> entries;
    for (int n = from; n <= to; ++n)
        entries.push_back(numbered(n));
    return entries;
}

// A line without its time of day, which differs between two runs of the same exchange.
QString withoutTime(const QString &line)
{
    return QString(line).replace(QRegularExpression(QStringLiteral("^([<>]) \\S+")), QStringLiteral("\\1"));
}

// The lines of one bulk exchange: from its SBS to the EBS or EXI that closes it.
QStringList bulkExchange(const QStringList &lines)
{
    QStringList exchange;
    for (const QString &line : lines) {
        const QString type = line.section(QLatin1Char(' '), 2, 2, QString::SectionSkipEmpty);
        if (exchange.isEmpty() && type != QLatin1String("SBS"))
            continue;
        exchange << withoutTime(line);
        if (type == QLatin1String("EBS") || type == QLatin1String("EXI"))
            break;
    }
    return exchange;
}

QAction *logAction(const MainWindow &window)
{
    for (QAction *menu : window.menuBar()->actions())
        for (QAction *action : menu->menu()->actions())
            if (action->text() == QLatin1String("MIDI Log"))
                return action;
    return nullptr;
}

}

class MidiLogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        gui::MessageDialog::instance();
        midi::VirtualBus::instance().clear();
        midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
        etc::Timing::current().scale(0.05);
        etc::Timing::current().probeMs = 500;
    }
    void cleanupTestCase() { etc::Timing::current().reset(); }
    // A failed check must not leave the next test in German.
    void cleanup() { etc::Translation::remove(); }

    void ringKeepsTheNewestRows_data()
    {
        QTest::addColumn<QList<int>>("batchSizes");
        QTest::addColumn<int>("firstKept");
        QTest::addColumn<int>("lastKept");
        QTest::newRow("below capacity") << QList<int>{2, 1} << 1 << 3;
        QTest::newRow("exactly full") << QList<int>{3, 2} << 1 << 5;
        QTest::newRow("one over, oldest goes") << QList<int>{5, 1} << 2 << 6;
        QTest::newRow("wraps several times") << QList<int>{4, 4, 4, 3} << 11 << 15;
        QTest::newRow("one batch larger than the ring") << QList<int>{2, 12} << 10 << 14;
        // 0: the user clears the log.
        QTest::newRow("cleared, then past the ring") << QList<int>{3, 0, 7} << 6 << 10;
        QTest::newRow("cleared after wrapping") << QList<int>{7, 0, 2} << 8 << 9;
    }
    void ringKeepsTheNewestRows()
    {
        QFETCH(QList<int>, batchSizes);
        QFETCH(int, firstKept);
        QFETCH(int, lastKept);
        MidiLogModel model(5);
        // Checks every row signal against the rows the model reports.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        int next = 1;
        for (int size : batchSizes) {
            if (size == 0)
                model.clear();
            model.append(batch(next, next + size - 1));
            next += size;
        }
        QCOMPARE(model.rowCount(), lastKept - firstKept + 1);
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.entry(row).msecsSinceEpoch, qint64(firstKept + row));
        QCOMPARE(model.lines().last(), comm::MidiLogLine::text(numbered(lastKept)));
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    // The user's view of it: not there until asked for, then there on every start until closed.
    void panelOpensFromTheMenuAndIsRemembered()
    {
        QVERIFY(!etc::Settings::instance()->midiLogShown);
        auto window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(!window->midiLogPanel()->isVisible());
        QAction *action = logAction(*window);
        QVERIFY(action);
        action->trigger();
        QVERIFY(window->midiLogPanel()->isVisible());
        QVERIFY(etc::Settings::instance()->midiLogShown);

        window.reset();
        etc::Settings::instance()->load();
        window = std::make_unique<MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->midiLogPanel()->isVisible());
        window->midiLogPanel()->close();
        QVERIFY(!etc::Settings::instance()->midiLogShown);
        etc::Settings::instance()->load();
        QVERIFY(!etc::Settings::instance()->midiLogShown);
    }

    // Open in the window when the language changes, it speaks the new one; the lines stay as they are.
    void panelFollowsTheLanguage()
    {
        gui::MidiLogPanel panel;
        panel.model()->append(batch(1, 2));
        const QStringList lines = panel.model()->lines();
        QVERIFY(etc::Translation::install(QLocale(QLocale::German, QLocale::Germany)));
        QCoreApplication::processEvents();
        QCOMPARE(panel.windowTitle(), QStringLiteral("MIDI-Protokoll"));
        QCOMPARE(panel.toggleViewAction()->text(), QStringLiteral("MIDI-Protokoll"));
        QCOMPARE(panel.model()->headerData(MidiLogModel::TimeColumn, Qt::Horizontal).toString(), QStringLiteral("Zeit"));
        QVERIFY(panel.findChild<QLabel *>()->text().contains(QLatin1String("Nachrichten")));
        QCOMPARE(panel.model()->lines(), lines);
        etc::Translation::remove();
        QCoreApplication::processEvents();
        QCOMPARE(panel.windowTitle(), QStringLiteral("MIDI Log"));
    }

    void saveLogWritesTheLines()
    {
        QTemporaryDir dir;
        gui::MidiLogPanel panel;
        panel.model()->append(batch(1, 3));
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        QVERIFY(panel.saveLog(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), panel.model()->lines().join(QLatin1Char('\n')) + QLatin1Char('\n'));

        // A folder that is not there: the user is told, and nothing is written.
        BoxRecorder boxes;
        const QString nowhere = dir.filePath(QStringLiteral("missing/log.txt"));
        QVERIFY(!panel.saveLog(nowhere));
        QTRY_COMPARE(boxes.texts(), QStringList{gui::MessageDialog::text(gui::MessageDialog::FileWriteError)});
        QVERIFY(!QFileInfo::exists(nowhere));
    }

    // A rhythm dropped on an area in the window, and the same file sent with vaultkeeper-cli --trace:
    // the window's log and the trace show the exchange in the same lines.
    void panelLinesEqualTheTrace()
    {
        QTemporaryDir dir;
        etc::Settings::instance()->mainDataDirectory = dir.filePath(QStringLiteral("data"));
        auto keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
        QVERIFY(keyboard);
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(window.isKeyboardConnected(), waitMs);
        const QString file = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 1, QDir(dir.path()));
        QVERIFY(!file.isEmpty());

        auto *categories = window.findChild<gui::DataCategoryComboBox *>(QStringLiteral("comboBoxNormal"));
        auto *pane = window.findChild<gui::KeyboardTreeView *>(QStringLiteral("keyboardTreeView"));
        QVERIFY(categories && pane);
        categories->setCurrentIndex(categories->findText(QStringLiteral("Rhythm")));
        const int row = 9; // area 10, empty on a fresh keyboard
        QTRY_VERIFY_WITH_TIMEOUT(pane->areaModel()->rowCount() > row
                                     && pane->rowText(row) != QLatin1String(gui::KeyboardTreeView::loadingText),
                                 waitMs);
        QCOMPARE(pane->rowText(row, gui::KeyboardTreeView::AreaColumn), QStringLiteral("10"));
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(file)});
        drop(pane, mime, pane->visualRect(pane->areaModel()->index(row, 1)).center());
        delete mime;
        // The send may come after other commands of its series (the look at the area before a keep).
        QTRY_VERIFY_WITH_TIMEOUT(keyboard->keyboard().memory().area(30, row).occupied, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(window.communicator()->communicationThread()->isIdle(), waitMs);
        window.midiLogPanel()->takeNewEntries();
        const QStringList panelLines = bulkExchange(window.midiLogPanel()->model()->lines());

        QProcess cli;
        cli.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"),
                  {QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"),
                   dir.filePath(QStringLiteral("sim")), QStringLiteral("--trace"), QStringLiteral("send"),
                   QStringLiteral("RHYTHM"), QStringLiteral("10"), file});
        QVERIFY(cli.waitForFinished(waitMs));
        const QString trace = QString::fromUtf8(cli.readAllStandardError());
        QCOMPARE(cli.exitCode(), 0);
        const QStringList traceLines = bulkExchange(trace.split(QLatin1Char('\n'), Qt::SkipEmptyParts));

        // SBS, ACK, then pieces each acknowledged, ESS, ACK, and the close.
        QVERIFY2(panelLines.size() >= 7, qPrintable(panelLines.join(QLatin1Char('\n'))));
        QVERIFY(panelLines.at(2).contains(QLatin1String("HBS   RHYTHM 10")));
        QCOMPARE(panelLines, traceLines);
    }
};

VK_GUI_TEST_MAIN(MidiLogTest)
#include "tst_midilog.moc"
