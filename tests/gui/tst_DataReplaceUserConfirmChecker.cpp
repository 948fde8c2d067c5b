// The replace question a send asks before overwriting an area, and how long "to all" answers last.
#include "app/Timing.h"
#include "comm/BulkSendCommandResult.h"
#include "data/KeyboardInfo.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/DataReplaceUserConfirmChecker.h"
#include "gui/MessageDialog.h"
#include "gui_test_helper.h"

#include <QApplication>
#include <QThread>
#include <QtTest>

using namespace qel::vkpr;
using gui::DataReplaceUserConfirmChecker;

namespace {
// Builds the QVariant a replace request arrives as: a BulkSendCommandResult carrying the error
// marker, the category and the zero-based area that would be overwritten.
QVariant occupiedArea(int category, int area)
{
    comm::BulkSendCommandResult request;
    request.error = comm::CommandErrorCode::T(10);  // the marker of a replace request
    request.category = category;
    request.area = area;
    return QVariant::fromValue(request);
}

// Asks on a worker thread, as a bulk send does, and keeps the GUI thread's events going meanwhile.
bool confirmOnWorker(DataReplaceUserConfirmChecker &checker, const QVariant &value)
{
    // Written on the worker and read on the GUI thread after the join, so it is atomic.
    std::atomic<bool> answer{false};
    // The by-reference captures stay valid because this function does not return before the thread
    // has finished.
    QThread *worker = QThread::create([&] { answer = checker.confirm(value); });
    worker->start();
    // qWaitFor keeps processing GUI-thread events while it polls, which lets the question the
    // worker raises be shown and answered by the BoxRecorder; it gives up after 10000 ms.
    const bool ended = QTest::qWaitFor([worker] { return worker->isFinished(); }, 10000);
    if (!ended)
        qFatal("the replace question never returned");
    // Deleted only after isFinished() is true, so the thread object is never destroyed while
    // running.
    delete worker;
    return answer;
}
}

class TestDataReplaceUserConfirmChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Creates the dialog singleton on the GUI thread before any worker-thread confirm reaches
        // it.
        gui::MessageDialog::instance();
        data::KeyboardInfo::setCurrentProfile(data::Profile14Info::instance());
        etc::Timing::current().scale(0.02);
    }

    void yesToAllLastsUntilThePanelHides()
    {
        DataReplaceUserConfirmChecker checker;
        gui::CommandProgressIndicator panel;
        // This connection is what ends a remembered "to all" answer; the test checks that it lasts
        // exactly until the panel hides.
        connect(&panel, &gui::CommandProgressIndicator::hided, &checker,
                &DataReplaceUserConfirmChecker::clearLastSelected);
        BoxRecorder recorder([](QMessageBox &) { return QMessageBox::YesToAll; });
        // A maximum of one command, so a single later increment completes the panel.
        panel.incrementCommandCountMax();
        panel.start(QStringLiteral("Sending"));

        // Area 2 is shown as "Rhythm 3", one more than the index; after the first YesToAll the
        // next two areas, even one in category 45, are accepted without another box.
        QVERIFY(confirmOnWorker(checker, occupiedArea(30, 2)));
        QVERIFY(confirmOnWorker(checker, occupiedArea(30, 3)));
        QVERIFY(confirmOnWorker(checker, occupiedArea(45, 9)));
        QCOMPARE(recorder.texts(), QStringList{"Replace Rhythm 3,\nSure?"});

        QSignalSpy hided(&panel, &gui::CommandProgressIndicator::hided);
        // Current reaches the maximum of 1, the panel hides and emits hided, which clears the
        // stored YesToAll.
        panel.incrementCommandCountCurrent();
        QVERIFY(hided.wait(5000));
        recorder.setAnswer([](QMessageBox &) { return QMessageBox::No; });
        // With the answer cleared a new box appears; area 4 is shown as "Rhythm 5".
        QVERIFY(!confirmOnWorker(checker, occupiedArea(30, 4)));
        QCOMPARE(recorder.boxes.size(), 2);
        QCOMPARE(recorder.boxes.last().text, QStringLiteral("Replace Rhythm 5,\nSure?"));
        // A plain No is asked again for the next area.
        QVERIFY(!confirmOnWorker(checker, occupiedArea(30, 5)));
        QCOMPARE(recorder.boxes.size(), 3);
    }

    // A described send names what the area holds, what replaces it and whether a copy is kept; "to
    // all" is offered only while another described send of the batch waits.
    void describedQuestionSaysWhatIsReplaced()
    {
        DataReplaceUserConfirmChecker checker;
        BoxRecorder recorder([](QMessageBox &) { return QMessageBox::Yes; });
        // Each describe registers, for one category and area, what the area holds, the replacing
        // file and whether a copy is kept; an empty name leaves the quoted part out of the
        // question.
        checker.describe(30, 2, QStringLiteral("Bossa Light"), QStringLiteral("Groove.AC7"), true);
        checker.describe(30, 3, QString(), QStringLiteral("Waltz.AC7"), false);
        QVERIFY(confirmOnWorker(checker, occupiedArea(30, 2)));
        QVERIFY(confirmOnWorker(checker, occupiedArea(30, 3)));
        QCOMPARE(recorder.texts(), (QStringList{"Replace Rhythm 3 'Bossa Light' with Groove.AC7,\nSure?",
                                                "Replace Rhythm 4 with Waltz.AC7,\nSure?"}));
        QCOMPARE(recorder.boxes.at(0).informativeText, QStringLiteral("A copy of 'Bossa Light' is kept in History."));
        QCOMPARE(recorder.boxes.at(1).informativeText, QStringLiteral("No copy of what it holds is kept."));
        // Area 3 is still described and unasked when area 2 is asked, so this box offers both "to
        // all" buttons.
        QCOMPARE(int(recorder.boxes.at(0).buttons),
                 int(QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll));
        // The last of the batch, like a single file, gets no "to all".
        QCOMPARE(int(recorder.boxes.at(1).buttons), int(QMessageBox::Yes | QMessageBox::No));

        // A send that ended unasked no longer counts as waiting.
        checker.describe(30, 4, QStringLiteral("Polka"), QStringLiteral("A.AC7"), true);
        checker.describe(30, 5, QStringLiteral("Tango"), QStringLiteral("B.AC7"), true);
        // Removing area 5 leaves area 4 as the only described send, so its box gets only Yes and
        // No.
        checker.forget(30, 5);
        QVERIFY(confirmOnWorker(checker, occupiedArea(30, 4)));
        QCOMPARE(int(recorder.boxes.last().buttons), int(QMessageBox::Yes | QMessageBox::No));
    }

    void noToAllRefusesWithoutAsking()
    {
        DataReplaceUserConfirmChecker checker;
        BoxRecorder recorder([](QMessageBox &) { return QMessageBox::NoToAll; });
        // NoToAll refuses area 1 as well, with no second box.
        QVERIFY(!confirmOnWorker(checker, occupiedArea(30, 0)));
        QVERIFY(!confirmOnWorker(checker, occupiedArea(30, 1)));
        QCOMPARE(recorder.boxes.size(), 1);
        // Clearing by hand ends the remembered NoToAll, so the next area is asked again.
        checker.clearLastSelected();
        recorder.setAnswer([](QMessageBox &) { return QMessageBox::Yes; });
        QVERIFY(confirmOnWorker(checker, occupiedArea(30, 1)));
        QCOMPARE(recorder.boxes.size(), 2);
    }

    void valueWithoutAreaIsRefused()
    {
        DataReplaceUserConfirmChecker checker;
        BoxRecorder recorder([](QMessageBox &) { return QMessageBox::Yes; });
        // Neither a string nor an invalid QVariant holds a BulkSendCommandResult; both are refused
        // without showing any box.
        QVERIFY(!confirmOnWorker(checker, QVariant(QStringLiteral("Rhythm 3"))));
        QVERIFY(!confirmOnWorker(checker, QVariant()));
        QVERIFY(recorder.boxes.isEmpty());
    }

    // The asking command keeps the keyboard's exchange alive while the user thinks.
    void waitingIsForwarded()
    {
        DataReplaceUserConfirmChecker checker;
        QSignalSpy waits(&checker, &etc::GenericChecker::waitRequired);
        // The answer is held back until the checker has emitted waitRequired, which proves the
        // signal is forwarded while the question is open.
        BoxRecorder recorder([&waits](QMessageBox &) {
            if (!QTest::qWaitFor([&waits] { return waits.count() > 0; }, 10000))
                qWarning("the asking thread never waited");
            return QMessageBox::Yes;
        });
        QVERIFY(confirmOnWorker(checker, occupiedArea(30, 0)));
        QVERIFY(waits.count() > 0);
        // Not forwarded once the question is over.
        const int seen = waits.count();
        // Emitting the dialog's waitRequired after confirm has returned must not reach the
        // checker.
        gui::MessageDialog::instance()->waitRequired();
        QCOMPARE(waits.count(), seen);
    }

    void replaceText_data()
    {
        QTest::addColumn<bool>("platform2");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("text");
        QTest::newRow("rhythm") << true << 30 << 0 << "Rhythm 1";
        QTest::newRow("tone") << true << 3 << 99 << "Tone 100";
        QTest::newRow("multi track") << true << 37 << 4 << "Multi Track Rec Song 5";
        // Platform 2 banks hold eight registrations: area 9 is 9 / 8 = bank 2, 9 % 8 + 1 =
        // registration 2; area 7 stays in bank 1 as registration 8.
        QTest::newRow("registration in bank") << true << 45 << 9 << "Registration 2 in Bank 2";
        QTest::newRow("last of bank") << true << 45 << 7 << "Registration 8 in Bank 1";
        QTest::newRow("phrase in set") << true << 35 << 5 << "Phrase 2 in Phrase Set 2";
        // Platform 1 banks hold four: area 4 gives bank 2, registration 1.
        QTest::newRow("platform 1 bank") << false << 45 << 4 << "Registration 1 in Bank 2";
        QTest::newRow("song") << false << 36 << 9 << "Song 10";
        // A category the current profile does not know falls back to "Data" with the area plus
        // one.
        QTest::newRow("category the keyboard lacks") << false << 3 << 2 << "Data 3";
        QTest::newRow("unknown category") << true << 99 << 0 << "Data 1";
    }
    void replaceText()
    {
        QFETCH(bool, platform2);
        QFETCH(int, category);
        QFETCH(int, area);
        QFETCH(QString, text);
        // The cast gives both branches of the conditional a common pointer type.
        data::KeyboardInfo::setCurrentProfile(platform2 ? static_cast<data::KeyboardInfo *>(data::Profile14Info::instance())
                                                        : data::Profile13Info::instance());
        QCOMPARE(DataReplaceUserConfirmChecker::replaceText(category, area), text);
        // Restores profile 14 so the next row and test start from the default.
        data::KeyboardInfo::setCurrentProfile(data::Profile14Info::instance());
    }
};

VK_GUI_TEST_MAIN(TestDataReplaceUserConfirmChecker)
#include "tst_DataReplaceUserConfirmChecker.moc"
