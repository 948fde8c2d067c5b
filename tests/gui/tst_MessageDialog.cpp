// Error boxes from any thread, the code tables, the one-box guard and the question boxes.
#include "gui/MessageDialog.h"
#include "gui_test_helper.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QtTest>

using qel::vkpr::gui::MessageDialog;

// Qt Test case for MessageDialog's static helpers and boxes; BoxRecorder from the test helper
// stands between MessageDialog and the screen, so each box's title, text, icon and buttons can be
// checked and its answer chosen by a callback.
class TestMessageDialog : public QObject
{
    Q_OBJECT

signals:
    // Emitted from a zero-delay timer in cancelQuestionClosesWhenTheCommandEnds and handed to
    // confirmCancel as the signal that should close the open question box.
    void commandEnded();

private slots:
    void initTestCase()
    {
        // Calls instance() once before any test so the shared dialog object already exists when
        // later tests post requests, including the one sent from a worker thread.
        MessageDialog::instance();
    }

    // Each row is a code, a detail value and the exact text fullText must build. Codes 0 and 99
    // give empty text; codes 2, 7, 8, 10, 12 to 15 append the detail on a second line while 1, 3,
    // 5, 6, 9 and 11 drop it. Codes 4 and 7 share the heading "File Format Error", but only 7 adds
    // the detail.
    void errorText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0 << QVariant("x") << "";
        QTest::newRow("communication") << 1 << QVariant("/a") << "Communication Error";
        QTest::newRow("read with detail") << 2 << QVariant("/a/b.AC7") << "File Read Error\n/a/b.AC7";
        QTest::newRow("write drops detail") << 3 << QVariant("/a/b.AC7") << "File Write Error";
        // An empty string and a null QVariant both leave the heading alone, with no trailing
        // newline.
        QTest::newRow("format empty detail") << 4 << QVariant(QString()) << "File Format Error";
        QTest::newRow("format no value") << 4 << QVariant() << "File Format Error";
        QTest::newRow("already running") << 5 << QVariant() << "Already Running";
        QTest::newRow("memory full") << 6 << QVariant("x") << "Memory Full";
        QTest::newRow("model mismatch") << 7 << QVariant("f.REG") << "File Format Error\nf.REG";
        // A non-string detail is turned into text: the int 42 becomes the second line "42".
        QTest::newRow("too large") << 8 << QVariant(42) << "File Too Large\n42";
        // A map has no string form, so the result is the heading only, as if no detail were given.
        QTest::newRow("no string form") << 8 << QVariant(QVariantMap{{"a", 1}}) << "File Too Large";
        QTest::newRow("different") << 9 << QVariant("x") << "Keyboard Data is Different";
        QTest::newRow("members not cleared") << 10 << QVariant("Registration 3 in Bank 2")
                                             << "Members Not Cleared\nRegistration 3 in Bank 2";
        QTest::newRow("area empty") << 11 << QVariant("x") << "Area is Empty";
        QTest::newRow("partly restored") << 12 << QVariant("Stopped at area 3.") << "Restore Incomplete\nStopped at area 3.";
        QTest::newRow("not kept") << 13 << QVariant("Rhythm 4: Communication Error")
                                  << "No Copy Kept: Nothing Replaced\nRhythm 4: Communication Error";
        QTest::newRow("backup not restored") << 14 << QVariant("a.AL7 does not match.") << "Backup Damaged: Nothing Restored\na.AL7 does not match.";
        QTest::newRow("restore failed") << 15 << QVariant("Area 6 differs.") << "Restore Failed\nArea 6 differs.";
        QTest::newRow("unknown") << 99 << QVariant("x") << "";
    }
    void errorText()
    {
        QFETCH(int, code);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        // fullText is static and opens no box, so this row test needs no recorder.
        QCOMPARE(MessageDialog::fullText(code, value), text);
    }

    // List index equals the command error, so command error 3 must show "File Format Error\n/p".
    // Command errors 1 and 4 both end as Communication Error, while 0, 5 and 10 show nothing.
    // Command error 7 shows no detail.
    void commandErrorMapping_data()
    {
        QTest::addColumn<int>("commandError");
        QTest::addColumn<QString>("shown");
        const QStringList shown = {"", "Communication Error", "Memory Full", "File Format Error\n/p",
                                   "Communication Error", "", "File Read Error\n/p", "File Write Error",
                                   "Keyboard Data is Different", "Area is Empty", ""};
        for (int code = 0; code <= 10; ++code)
            QTest::addRow("command error %d", code) << code << shown.at(code);
        // A negative command error must also map to a code whose text is empty.
        QTest::newRow("negative") << -1 << "";
    }
    void commandErrorMapping()
    {
        QFETCH(int, commandError);
        QFETCH(QString, shown);
        const int code = MessageDialog::codeForCommandError(commandError);
        // "/p" is supplied only when passesDetail is true for this command error. The expected
        // text therefore checks two steps at once: which command errors forward a detail, and
        // which codes print it.
        const QVariant detail = MessageDialog::passesDetail(commandError) ? QVariant("/p") : QVariant();
        QCOMPARE(MessageDialog::fullText(code, detail), shown);
    }

    void fileResultMapping()
    {
        // File results 0 to 6 map to codes 0, 2, 3, 4, 7, 8 and 0. For example, result 4 becomes
        // code 7, which fullText prints as "File Format Error" plus its detail. Result 6 and -1
        // fall back to 0, whose text is empty.
        const QList<int> expected = {0, 2, 3, 4, 7, 8, 0};
        for (int result = 0; result < expected.size(); ++result)
            QCOMPARE(MessageDialog::codeForFileResult(result), expected.at(result));
        QCOMPARE(MessageDialog::codeForFileResult(-1), 0);
    }

    // Boxes open later, on the GUI thread; while one is open, later requests still arrive.
    void requestsOpenBoxesOnTheGuiThread()
    {
        // Captured by reference so the answer callback can record which thread actually ran the
        // box.
        QThread *boxThread = nullptr;
        // Each box goes to this callback, and its return value is taken as the button pressed. The
        // recorder keeps the box's properties in boxes.
        BoxRecorder recorder([&boxThread](QMessageBox &) {
            boxThread = QThread::currentThread();
            return QMessageBox::Ok;
        });
        // request is called from a thread that is not the GUI thread. wait() makes sure that
        // thread has fully returned before the checks run.
        QThread *worker = QThread::create([] { MessageDialog::request(2, QStringLiteral("/x.AC7")); });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        // No box exists right after the worker returns, because request does not open one itself.
        // The box appears only once the GUI event loop runs, which QTRY_COMPARE drives.
        QVERIFY(recorder.boxes.isEmpty());
        QTRY_COMPARE(recorder.boxes.size(), 1);
        // The box ran on the application's thread, not on the worker that asked for it.
        QCOMPARE(boxThread, qApp->thread());
        const BoxRecorder::Box box = recorder.boxes.first();
        QCOMPARE(box.title, QStringLiteral("ORVEN Vault Keeper Error"));
        QCOMPARE(box.text, QStringLiteral("File Read Error\n/x.AC7"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // Code 1 (communication error) must collapse three quick requests into one box. Code 2 is not
    // guarded, so all three show.
    void burstOfCommunicationErrorsShowsOneBox_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("boxes");
        QTest::newRow("communication error") << 1 << 1;
        QTest::newRow("file read error") << 2 << 3;
    }
    void burstOfCommunicationErrorsShowsOneBox()
    {
        QFETCH(int, code);
        QFETCH(int, boxes);
        // The first box stays open until the other requests have been delivered.
        BoxRecorder recorder([](QMessageBox &) {
            // Running the event loop inside the answer keeps the first box open while the other
            // queued requests are delivered, so the guard is tested while a box is up.
            QCoreApplication::processEvents();
            return QMessageBox::Ok;
        });
        for (int i = 0; i < 3; ++i)
            MessageDialog::request(code);
        QTRY_COMPARE(recorder.boxes.size(), boxes);
        // Waits a little and counts again, so a late box arriving after the first match would fail
        // the test.
        QTest::qWait(50);
        QCOMPARE(recorder.boxes.size(), boxes);

        // Once the box is closed, the next one shows again.
        MessageDialog::request(code);
        QTRY_COMPARE(recorder.boxes.size(), boxes + 1);
    }

    void questions_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        // The combined flags are stored as an int because the column type is int and is compared
        // against int(box.buttons).
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        QTest::newRow("send package yes") << "package" << "Send Package \"Set 1\",\nSure?" << yesNo
                                          << int(QMessageBox::No) << int(QMessageBox::Yes) << 1;
        QTest::newRow("send package no") << "package" << "Send Package \"Set 1\",\nSure?" << yesNo
                                         << int(QMessageBox::No) << int(QMessageBox::No) << 0;
        QTest::newRow("restore yes") << "restore" << "Restore from \"Set 1\"?" << yesNo
                                     << int(QMessageBox::No) << int(QMessageBox::Yes) << 1;
        QTest::newRow("delete no") << "delete" << "Delete from the keyboard?" << yesNo << int(QMessageBox::No)
                                   << int(QMessageBox::No) << 0;
        QTest::newRow("exit no") << "exit" << "Exit?" << yesNo << int(QMessageBox::No) << int(QMessageBox::No) << 0;
        // An answer of 0 stands for a box closed without a button. The yes/no questions treat that
        // as 0, which is "no".
        QTest::newRow("exit closed") << "exit" << "Exit?" << yesNo << int(QMessageBox::No) << 0 << 0;
        QTest::newRow("save package cancel")
            << "save" << "Package Data has Changed.\nSave Changes?"
            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << int(QMessageBox::Cancel)
            << int(QMessageBox::Cancel) << int(QMessageBox::Cancel);
        QTest::newRow("save package yes")
            << "save" << "Package Data has Changed.\nSave Changes?"
            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << int(QMessageBox::Cancel)
            << int(QMessageBox::Yes) << int(QMessageBox::Yes);
        // Closing the three-button save question yields Cancel, the same as pressing Cancel, and
        // Cancel is also its default.
        QTest::newRow("save package closed")
            << "save" << "Package Data has Changed.\nSave Changes?"
            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << int(QMessageBox::Cancel) << 0
            << int(QMessageBox::Cancel);
    }
    void questions()
    {
        QFETCH(QString, question);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, answer);
        QFETCH(int, result);
        // answer is captured by value, since the lambda is stored in the recorder.
        BoxRecorder recorder([answer](QMessageBox &) { return answer; });
        int got = -1;
        // Chooses the confirm function by the question column. Any other string, here "save",
        // falls through to confirmSavePackageChanges.
        if (question == "package")
            got = MessageDialog::confirmSendPackage(QStringLiteral("Set 1"));
        else if (question == "restore")
            got = MessageDialog::confirmRestore(QStringLiteral("Set 1"), true);
        else if (question == "delete")
            got = MessageDialog::confirmDelete({QStringLiteral("Rhythm 5 'Bossa Light'")}, true);
        else if (question == "exit")
            got = MessageDialog::confirmExit();
        else
            got = MessageDialog::confirmSavePackageChanges();
        // The yes/no confirmations return 1 or 0. Only the save question returns the pressed
        // QMessageBox button value.
        QCOMPARE(got, result);
        QCOMPARE(recorder.boxes.size(), 1);
        const BoxRecorder::Box box = recorder.boxes.first();
        QCOMPARE(box.title, QStringLiteral("ORVEN Vault Keeper Confirmation"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.text, text);
        QCOMPARE(int(box.buttons), buttons);
        // No is the default for every yes/no question, and Cancel is the default for the save
        // question.
        QCOMPARE(int(box.defaultButton), defaultButton);
    }

    // The restore and delete questions say what is replaced or erased and what is kept.
    void questionsSayWhatHappens_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("informative");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("restore, backup first")
            << "restore" << true
            << "Everything on the keyboard is replaced by this backup.\n"
               "A backup of what the keyboard holds now is taken first."
            << QStringList{"Cancel", "Restore"};
        QTest::newRow("restore, no backup")
            << "restore" << false
            << "Everything on the keyboard is replaced by this backup.\n"
               "No backup of what the keyboard holds now is taken first."
            << QStringList{"Cancel", "Restore"};
        QTest::newRow("delete, kept") << "delete" << true
                                      << "Rhythm 5 'Bossa Light'\nTone 2 'Warm Pad'\n\nA copy of each is kept in History."
                                      << QStringList{"Cancel", "Delete"};
        QTest::newRow("delete, not kept") << "delete" << false
                                          << "Rhythm 5 'Bossa Light'\nTone 2 'Warm Pad'\n\nNo copy is kept."
                                          << QStringList{"Cancel", "Delete"};
    }
    void questionsSayWhatHappens()
    {
        QFETCH(QString, question);
        QFETCH(bool, flag);
        QFETCH(QString, informative);
        QFETCH(QStringList, buttons);
        // A default recorder is used; its answer makes both confirms return false, as the QVERIFYs
        // below expect.
        BoxRecorder recorder;
        if (question == "restore")
            QVERIFY(!MessageDialog::confirmRestore(QStringLiteral("Ferro-B1_261213_1530.AL7"), flag));
        else
            QVERIFY(!MessageDialog::confirmDelete({"Rhythm 5 'Bossa Light'", "Tone 2 'Warm Pad'"}, flag));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes.first().informativeText, informative);
        QStringList shown = recorder.boxes.first().buttonTexts;
        // Sorted so the comparison ignores the order in which the box lays out its buttons.
        shown.sort();
        QCOMPARE(shown, buttons);
        // The safe answer is the default and the escape.
        QCOMPARE(recorder.boxes.first().defaultButton, QMessageBox::No);
        QCOMPARE(recorder.boxes.first().escapeButton, QMessageBox::No);
    }

    // A real box, closed by the signal and not by the test.
    void cancelQuestionClosesWhenTheCommandEnds()
    {
        // The callback queues commandEnded to fire once exec has started its loop, then runs a
        // real exec. The signal must close the box for exec to return at all.
        BoxRecorder recorder([this](QMessageBox &box) {
            QTimer::singleShot(0, this, &TestMessageDialog::commandEnded);
            return box.exec();
        });
        // false means the box was closed by the signal, not by a Stop answer. The box asks "Stop
        // the transfer?" with Continue and Stop.
        QVERIFY(!MessageDialog::confirmCancel(this, &TestMessageDialog::commandEnded));
        QCOMPARE(recorder.texts(), QStringList{"Stop the transfer?"});
        QStringList buttons = recorder.boxes.first().buttonTexts;
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Continue", "Stop"}));

        // setAnswer swaps the callback. An immediate Yes must make confirmCancel return true.
        recorder.setAnswer([](QMessageBox &) { return QMessageBox::Yes; });
        QVERIFY(MessageDialog::confirmCancel(this, &TestMessageDialog::commandEnded));
    }

    // A box closed without a button (0) is reported to the worker as No. The other answers pass
    // through unchanged.
    void replaceQuestionBlocksTheWorker_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << int(QMessageBox::Yes) << int(QMessageBox::Yes);
        QTest::newRow("yes to all") << int(QMessageBox::YesToAll) << int(QMessageBox::YesToAll);
        QTest::newRow("no to all") << int(QMessageBox::NoToAll) << int(QMessageBox::NoToAll);
        QTest::newRow("closed") << 0 << int(QMessageBox::No);
    }
    void replaceQuestionBlocksTheWorker()
    {
        QFETCH(int, answer);
        QFETCH(int, result);
        // Spies on waitRequired, which the asking thread emits when it blocks for the answer.
        QSignalSpy waits(MessageDialog::instance(), &MessageDialog::waitRequired);
        // Answer only once the worker has shown it is waiting.
        BoxRecorder recorder([&waits, answer](QMessageBox &) {
            // Spins the event loop for up to 10 s until waitRequired has been seen. A miss only
            // warns here, because the lambda must return a button. The later waits.count() check
            // then fails the test.
            if (!QTest::qWaitFor([&waits] { return waits.count() > 0; }, 10000))
                qWarning("the asking thread never waited");
            return answer;
        });
        // Atomic because it is written on the worker thread and read on the test thread.
        std::atomic<int> got{-1};
        QThread *worker = QThread::create([&got] { got = MessageDialog::confirmReplace(QStringLiteral("Rhythm 3")); });
        worker->start();
        // The finished state is polled with QTRY_VERIFY, which keeps processing events so the box
        // can be shown and answered for the blocked worker. A blocking wait() here would stall
        // both threads.
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QCOMPARE(got.load(), result);
        QVERIFY(waits.count() > 0);
        QCOMPARE(recorder.boxes.size(), 1);
        const BoxRecorder::Box box = recorder.boxes.first();
        QCOMPARE(box.text, QStringLiteral("Replace Rhythm 3,\nSure?"));
        // The replace question offers Yes, YesToAll, No and NoToAll, with No as the default.
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll);
        QCOMPARE(box.defaultButton, QMessageBox::No);
    }
};

VK_GUI_TEST_MAIN(TestMessageDialog)
#include "tst_MessageDialog.moc"
