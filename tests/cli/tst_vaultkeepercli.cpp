// vaultkeeper-cli against the simulated keyboard: output, JSON, trace lines and failures.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class TestVaultKeeperCli : public QObject
{
    Q_OBJECT

    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    static Run cli(const QStringList &args)
    {
        QProcess process;
        process.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"), args);
        Run run;
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    static QStringList sim(const QStringList &args) { return QStringList{"--sim", "Ferro-B1"} + args; }

private slots:
    void identify()
    {
        const Run run = cli(sim({"identify"}));
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("Ferro-B1"));
        QVERIFY(run.out.contains("VK7-2-1"));
        QVERIFY(run.out.contains("Profile14Info"));

        const Run json = cli(sim({"--json", "identify"}));
        QCOMPARE(json.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(o.value("model").toString(), QStringLiteral("Ferro-B1"));
        QCOMPARE(o.value("identifier").toString(), QStringLiteral("VK7-2-1"));
        QCOMPARE(o.value("profile").toString(), QStringLiteral("Profile14Info"));
    }

    void listShowsEveryAreaByItsUserNumber()
    {
        const Run run = cli(sim({"list", "rhythm"}));
        QCOMPARE(run.exitCode, 0);
        const QStringList rows = run.out.split('\n', Qt::SkipEmptyParts).mid(1);
        QCOMPARE(rows.size(), 50);
        QVERIFY(rows.first().trimmed().startsWith("1 "));
        QVERIFY(rows.last().trimmed().startsWith("50 "));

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
        const Run run = cli(sim({"--trace", "identify"}));
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 6); // probe, model name, identifier: each asked and answered
        const QRegularExpression form(QStringLiteral("^[<>] \\d+ F0( [0-9A-F]{2})* F7$"));
        for (const QString &line : lines)
            QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
        QVERIFY(lines.first().startsWith("> "));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("category not on this model") << sim({"memory", "SEQUENCER"}) << "no SEQUENCER areas";
        QTest::newRow("category without memory account") << sim({"memory", "RHYTHM"}) << "no memory account";
        QTest::newRow("unknown category") << sim({"list", "DRUMS"}) << "unknown category";
        QTest::newRow("unknown model") << QStringList{"--sim", "Ferro-Z9", "identify"} << "Ferro-Z9";
        QTest::newRow("unknown subcommand") << sim({"dance"}) << "unknown subcommand";
        // A reply that is not ours during discovery: a diagnostic at most, never on standard output.
        QTest::newRow("garbled answer to the question, JSON")
            << sim({"--json", "--sim-fault", "corrupt:out:IPS:1@1", "identify"}) << "does not answer";
        QTest::newRow("missing raw device") << QStringList{"--rawmidi", "/nonexistent/midi", "identify"} << "does not exist";
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run run = cli(args);
        QVERIFY(run.exitCode > 0);
        QVERIFY(run.out.isEmpty());
        const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(message), qPrintable(lines.first()));
    }
};

QTEST_GUILESS_MAIN(TestVaultKeeperCli)
#include "tst_vaultkeepercli.moc"
