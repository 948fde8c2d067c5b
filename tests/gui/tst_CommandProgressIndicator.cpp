// The progress panel: start forms, progress values, command counts, the hide delay and Cancel.
#include "app/Timing.h"
#include "comm/BulkSendCommandInfo.h"
#include "gui/CommandProgressIndicator.h"
#include "gui_test_helper.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using qel::vkpr::etc::Timing;
using qel::vkpr::gui::CommandProgressIndicator;

// Each test gets a new panel from init and timings scaled to 2 percent, so the waits measured in
// panelHideMs stay short.
class TestCommandProgressIndicator : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Timing::current().scale(0.02);
        panel = std::make_unique<CommandProgressIndicator>();
    }
    void cleanup()
    {
        panel.reset();
        // Timings are reset only after the panel is destroyed, so the next test starts from the
        // normal values.
        Timing::current().reset();
    }

    void startForms()
    {
        QCOMPARE(panel->windowTitle(), QStringLiteral("Form"));
        QSignalSpy showed(panel.get(), &CommandProgressIndicator::showed);
        // Cancel is disabled and progress set to 40 before start, so the checks below show that
        // start re-enables Cancel and sets progress back to 0.
        panel->disableCancelButton();
        panel->setProgressValue(40);
        panel->start(QStringLiteral("Sending \"a.AC7\""));
        QVERIFY(!panel->isHidden());
        QCOMPARE(showed.count(), 1);
        // The format is the text, four spaces, then the percentage in brackets.
        QCOMPARE(panel->progressFormat(), QStringLiteral("Sending \"a.AC7\"    (%p%)"));
        QCOMPARE(panel->progressValue(), 0);
        QVERIFY(panel->isTotalProgressShown());
        QVERIFY(panel->isCancelEnabled());

        panel->startWithoutTotalProgress(QVariant(QStringLiteral("Receiving Backup Data")));
        QVERIFY(!panel->isTotalProgressShown());
        QCOMPARE(panel->progressFormat(), QStringLiteral("Receiving Backup Data    (%p%)"));

        qel::vkpr::comm::BulkSendCommandInfo info;
        info.name = QStringLiteral("Sending \"b.AC7\"");
        // start also accepts a command info value and takes the text from its name.
        panel->start(QVariant::fromValue(info));
        QVERIFY(panel->isTotalProgressShown());
        QCOMPARE(panel->progressFormat(), QStringLiteral("Sending \"b.AC7\"    (%p%)"));
    }

    void progressValue_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("value");
        QTest::newRow("half") << 50 << 100 << 50;
        // 2 of 3 is 66.67 but 66 is expected, so the percentage is truncated, not rounded.
        QTest::newRow("truncated") << 2 << 3 << 66;
        QTest::newRow("no total") << 5 << 0 << 0;
        // A total of zero or less gives 0.
        QTest::newRow("negative total") << 5 << -3 << 0;
        QTest::newRow("negative done") << -1 << 100 << 0;
        QTest::newRow("complete") << 100 << 100 << 100;
        QTest::newRow("beyond") << 150 << 100 << 100;
        // 2000000000 * 100 does not fit in a 32-bit int. The expected 95 (2e9 / 2.1e9 = 95.2
        // percent) holds only if the computation avoids that overflow.
        QTest::newRow("large byte counts") << 2000000000 << 2100000000 << 95;
    }
    void progressValue()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, value);
        // Starting from 77 makes the rows that expect 0 show the value was reset rather than left
        // over.
        panel->setProgressValue(77);
        panel->setProgressValue(done, total);
        QCOMPARE(panel->progressValue(), value);
    }

    void progressValueIsClamped()
    {
        panel->setProgressValue(250);
        QCOMPARE(panel->progressValue(), 100);
        panel->setProgressValue(-4);
        QCOMPARE(panel->progressValue(), 0);
    }

    void hidesAfterTheLastOfThreeCommands()
    {
        QSignalSpy hided(panel.get(), &CommandProgressIndicator::hided);
        // The maximum is raised three times before start, so the count reads 0/3.
        for (int i = 0; i < 3; ++i)
            panel->incrementCommandCountMax();
        panel->start(QStringLiteral("one"));
        QCOMPARE(panel->commandCountText(), QStringLiteral("0/3"));
        for (int i = 0; i < 2; ++i)
            panel->incrementCommandCountCurrent();
        QCOMPARE(panel->commandCountText(), QStringLiteral("2/3"));
        // Well past the hide delay, the panel still waits for the third command.
        QTest::qWait(Timing::current().panelHideMs * 5);
        QVERIFY(!panel->isHidden());
        QCOMPARE(hided.count(), 0);

        panel->incrementCommandCountCurrent();
        QCOMPARE(panel->commandCountText(), QStringLiteral("3/3"));
        // The hide is delayed, so the panel is still up right after the last command; hided.wait
        // then allows up to 5 seconds for it.
        QVERIFY(!panel->isHidden());
        QVERIFY(hided.wait(5000));
        QVERIFY(panel->isHidden());
        QCOMPARE(hided.count(), 1);
        // Hiding resets both counts.
        QCOMPARE(panel->commandCountMax(), 0);
        QCOMPARE(panel->commandCountText(), QStringLiteral("0/0"));
    }

    // A new command starting within the hide delay keeps the panel up.
    void startStopsAPendingHide()
    {
        QSignalSpy hided(panel.get(), &CommandProgressIndicator::hided);
        panel->incrementCommandCountMax();
        panel->start(QStringLiteral("one"));
        panel->incrementCommandCountCurrent();
        // The second command is counted and started after the first has finished, while the hide
        // delay is still running.
        panel->incrementCommandCountMax();
        panel->start(QStringLiteral("two"));
        QTest::qWait(Timing::current().panelHideMs * 5);
        QVERIFY(!panel->isHidden());
        // Finishing the second command is what lets the panel hide.
        panel->incrementCommandCountCurrent();
        QVERIFY(hided.wait(5000));
    }

    void cancel_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("cancels");
        QTest::newRow("yes") << int(QMessageBox::Yes) << 1;
        QTest::newRow("no") << int(QMessageBox::No) << 0;
    }
    void cancel()
    {
        QFETCH(int, answer);
        QFETCH(int, cancels);
        QSignalSpy suspend(panel.get(), &CommandProgressIndicator::suspendChangeRequested);
        QSignalSpy cancelled(panel.get(), &CommandProgressIndicator::cancelRequested);
        QList<bool> suspendedWhileAsking;
        // The answer runs while the box is open, so it records which suspend changes had been
        // requested by then. Exactly one is expected, and it is true.
        BoxRecorder recorder([&](QMessageBox &) {
            for (const QList<QVariant> &call : suspend)
                suspendedWhileAsking << call.first().toBool();
            return answer;
        });
        panel->incrementCommandCountMax();
        panel->start(QStringLiteral("one"));
        // Clicking Cancel asks the question. Afterwards suspend is switched off again whatever the
        // answer, and cancelRequested follows only a Yes.
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QCOMPARE(recorder.texts(), QStringList{"Stop the transfer?"});
        QCOMPARE(suspendedWhileAsking, QList<bool>{true});
        QCOMPARE(suspend.count(), 2);
        QCOMPARE(suspend.last().first().toBool(), false);
        QCOMPARE(cancelled.count(), cancels);
    }

    void cancelQuestionGoesWhenThePanelHides()
    {
        QSignalSpy cancelled(panel.get(), &CommandProgressIndicator::cancelRequested);
        QSignalSpy suspend(panel.get(), &CommandProgressIndicator::suspendChangeRequested);
        panel->incrementCommandCountMax();
        panel->start(QStringLiteral("one"));
        // The command ends while the question is open.
        BoxRecorder recorder([this](QMessageBox &box) {
            // The completion is queued with a zero timer, and box.exec() runs its own event loop,
            // which delivers it. exec returns only once the box is closed, so requestCancel
            // returning shows the hiding panel closed the question.
            QTimer::singleShot(0, panel.get(), &CommandProgressIndicator::incrementCommandCountCurrent);
            return box.exec();
        });
        panel->requestCancel();
        // No wait is needed here: the panel is already hidden when requestCancel returns, with no
        // cancel and suspend turned on and then off.
        QVERIFY(panel->isHidden());
        QCOMPARE(cancelled.count(), 0);
        QCOMPARE(suspend.count(), 2);
    }

private:
    // Created in init and destroyed in cleanup, so no state passes between tests.
    std::unique_ptr<CommandProgressIndicator> panel;
};

// The macro's main sets up the temporary home and the offscreen platform before the application,
// then runs this test object.
VK_GUI_TEST_MAIN(TestCommandProgressIndicator)
#include "tst_CommandProgressIndicator.moc"
