// vaultkeeper-cli against the simulated keyboard: output, JSON, trace lines and failures.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Runs the built command-line program as a separate process, almost always against the simulated
// keyboard. It checks exit code, standard output and standard error separately for each call.
class TestVaultKeeperCli : public QObject
{
    Q_OBJECT

    struct Run
    {
        // Stays -1 when the process does not finish in time or does not exit normally. Then both
        // an expected 0 and the `> 0` check in failures() fail.
        int exitCode = -1;
        QString out;
        QString err;
    };

    // Starts the program with the given arguments and waits up to 120 s for it to end. Only then
    // reads both streams as UTF-8. On a time-out or crash it returns the default Run: exit code
    // -1, both strings empty.
    static Run cli(const QStringList &args)
    {
        QProcess process;
        // VK_BUILD_DIR must expand to a string literal, because it is joined to the path by
        // literal concatenation.
        process.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"), args);
        Run run;
        // Skips reading output on this path, so a hung or crashed program leaves out and err
        // empty.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // Puts the simulator option and model before the caller's arguments. For example,
    // sim({"identify"}) gives {"--sim", "Ferro-B1", "identify"}, so global options always precede
    // the subcommand.
    static QStringList sim(const QStringList &args) { return QStringList{"--sim", "Ferro-B1"} + args; }

private slots:
    void identify()
    {
        const Run run = cli(sim({"identify"}));
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("Ferro-B1"));
        QVERIFY(run.out.contains("VK7-2-1"));
        QVERIFY(run.out.contains("profile: Ferro-B1, VK7-2-1"));

        // The same question with --json must yield one JSON object whose fields match the
        // plain-text answer.
        const Run json = cli(sim({"--json", "identify"}));
        QCOMPARE(json.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(o.value("model").toString(), QStringLiteral("Ferro-B1"));
        QCOMPARE(o.value("identifier").toString(), QStringLiteral("VK7-2-1"));
        QCOMPARE(o.value("profile").toString(), QStringLiteral("Ferro-B1, VK7-2-1"));
    }

    void listShowsEveryAreaByItsUserNumber()
    {
        const Run run = cli(sim({"list", "rhythm"}));
        QCOMPARE(run.exitCode, 0);
        // mid(1) drops the first non-empty line, a heading, so only area rows are counted.
        const QStringList rows = run.out.split('\n', Qt::SkipEmptyParts).mid(1);
        QCOMPARE(rows.size(), 50);
        QVERIFY(rows.first().trimmed().startsWith("1 "));
        // Rows run from 1 to 50, so areas are shown by user number, not from 0.
        QVERIFY(rows.last().trimmed().startsWith("50 "));

        // The category is typed in upper case here and lower case above, so the name must be
        // matched regardless of case.
        const Run json = cli(sim({"--json", "list", "RHYTHM"}));
        QCOMPARE(json.exitCode, 0);
        const QJsonArray areas = QJsonDocument::fromJson(json.out.toUtf8()).array();
        QCOMPARE(areas.size(), 50);
        QCOMPARE(areas.first().toObject().value("area").toInt(), 1);
        QVERIFY(areas.first().toObject().contains("occupied"));
        QVERIFY(areas.first().toObject().contains("name"));
        QVERIFY(areas.first().toObject().contains("size"));
    }

    void traceWritesOneLinePerMessage()
    {
        // Trace lines go to standard error, leaving standard output for the answer alone.
        const Run run = cli(sim({"--trace", "identify"}));
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 6); // probe, model name, identifier: each asked and answered
        // Direction, time of day, type, what it names, length, bytes.
        const QRegularExpression form(
            QStringLiteral("^[<>] \\d\\d:\\d\\d:\\d\\d\\.\\d{3} IP[RS] +SYSTEM p\\d+ +\\d+ F0( [0-9A-F]{2})* F7$"));
        // Every non-empty line of standard error must be a trace line. A failing line is printed
        // with the failure.
        for (const QString &line : lines)
            QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
        // Identification starts with the program's own question, so the first line carries the '>'
        // marker.
        QVERIFY(lines.first().startsWith("> "));
    }

    // Each row pairs a command line with a substring expected in the single error line that
    // failures() demands.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("category not on this model") << sim({"memory", "SEQUENCER"}) << "no SEQUENCER areas";
        QTest::newRow("category without memory account") << sim({"memory", "RHYTHM"}) << "no memory account";
        QTest::newRow("unknown category") << sim({"list", "DRUMS"}) << "unknown category";
        // Written out instead of using sim(), which always names Ferro-B1.
        QTest::newRow("unknown model") << QStringList{"--sim", "Ferro-Z9", "identify"} << "Ferro-Z9";
        QTest::newRow("unknown subcommand") << sim({"dance"}) << "unknown subcommand";
        // A reply that is not ours during discovery: a diagnostic at most, never on standard output.
        QTest::newRow("garbled answer to the question, JSON")
            << sim({"--json", "--sim-fault", "corrupt:out:IPS:1@1", "identify"}) << "does not answer";
        // Uses a raw device path instead of the simulator; the path must be missing for the row to
        // hold.
        QTest::newRow("missing raw device") << QStringList{"--rawmidi", "/nonexistent/midi", "identify"} << "does not exist";
        QTest::newRow("receive of an empty area") << sim({"receive", "RHYTHM", "4"}) << "RHYTHM area 4 is empty";
        // Silent from the first request after identification: one time-out ends the listing.
        QTest::newRow("keyboard gone while listing") << sim({"--sim-fault", "silent:IPR:4", "list", "RHYTHM"})
                                                     << "reading RHYTHM area 1 failed";
    }

    // Every spelling of the two-word name must reach the same 16 areas. Case, blanks, dashes and
    // underscores are ignored, and a name typed as one run-together word still resolves.
    void categoryNamesTypeWithoutQuotes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("areas");
        QTest::newRow("run together") << "REGISTRATIONBANK" << 16;
        QTest::newRow("lower case, dash") << "registration-bank" << 16;
        QTest::newRow("underscore") << "Registration_Bank" << 16;
        QTest::newRow("blank, as before") << "REGISTRATION BANK" << 16;
        QTest::newRow("phrase set") << "phraseset" << 25;
    }

    void categoryNamesTypeWithoutQuotes()
    {
        QFETCH(QString, typed);
        QFETCH(int, areas);
        // `typed` is passed as one argument even when it holds a blank, as a quoted shell word
        // would be.
        const Run run = cli(sim({"--json", "list", typed}));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).array().size(), areas);
    }

    // Help must show category names in their run-together form, which can be typed without quotes.
    void helpListsNamesAndLinesUpTheCalls()
    {
        const Run run = cli({"--help"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("REGISTRATIONBANK"));
        QVERIFY(run.out.contains("MULTITRACKRECSONG"));
        QVERIFY(!run.out.contains("REGISTRATION BANK"));
        // Each subcommand's call stands apart from its summary, and the summaries line up.
        const QString section = run.out.section("Subcommands:\n", 1).section("\n\n", 0, 0);
        // The section runs from the "Subcommands:" heading to the next blank line.
        const QStringList lines = section.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 5);
        // Matches two leading blanks, the call (words separated by single blanks), at least two
        // blanks, then the summary's first character. A single blank inside a call therefore never
        // counts as the gap.
        const QRegularExpression form(QStringLiteral("^  \\S+( \\S+)*  +\\S"));
        QSet<int> columns;
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = form.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line));
            // The column of the summary's first character. For "  identify    Ask", the match ends
            // after 'A', at 15, giving column 14.
            columns.insert(match.capturedEnd() - 1);
        }
        // A single distinct column means all summaries start at the same position.
        QCOMPARE(columns.size(), 1);
        QVERIFY(section.contains("receive CATEGORY AREA [FILE]  "));
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run run = cli(args);
        // A positive code also rules out a crash or time-out, which cli() reports as -1.
        QVERIFY(run.exitCode > 0);
        QVERIFY(run.out.isEmpty());
        const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
        // Exactly one non-empty error line: the message alone, with no trace or extra diagnostics.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(message), qPrintable(lines.first()));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestVaultKeeperCli)
#include "tst_vaultkeepercli.moc"
