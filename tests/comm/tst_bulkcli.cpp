// The command-line tool's send, receive and delete against a simulated keyboard kept in a folder
// between runs: files go out through the file layer and come back as equal files.
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
#include "file/AbstractFile.h"
#include "file/SampleDataFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

}

class BulkCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sendThenReceiveInLaterRuns();
    void groupRoundTrip_data();
    void groupRoundTrip();
    void occupiedAreaNeedsYes();
    void receiveNeverOverwrites();
    void failedReceiveWritesNothing();
    void refusals_data();
    void refusals();

private:
    Run cli(const QStringList &args);
    QByteArray payloadOf(const QString &path);

    QTemporaryDir dir;
    QString simDir;
    QString rhythmFile;
};

Run BulkCliTest::cli(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"),
            QStringList{QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"), simDir} + args);
    Run r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QByteArray BulkCliTest::payloadOf(const QString &path)
{
    auto file = data::DataCategory::categoryForNumber(30)->createFile();
    if (!file || file->load(path) != 0)
        return {};
    return file->data;
}

void BulkCliTest::initTestCase()
{
    QVERIFY(dir.isValid());
    simDir = dir.filePath(QStringLiteral("keyboard"));
    // A rhythm file as the program writes it for this keyboard.
    QVERIFY(data::KeyboardInfo::selectIdentifiedKeyboard(QStringLiteral("VK7-2-1"), QStringLiteral("Ferro-B1")));
    rhythmFile = file::SampleDataFiles::write(data::DataCategory::categoryForNumber(30), 2, QDir(dir.path()));
    QVERIFY(!rhythmFile.isEmpty());
    QVERIFY(!payloadOf(rhythmFile).isEmpty());
}

void BulkCliTest::sendThenReceiveInLaterRuns()
{
    const Run sent = cli({QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("3"), rhythmFile});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    // Not a terminal: no progress line.
    QVERIFY2(sent.err.isEmpty(), qPrintable(sent.err));
    const QString copy = dir.filePath(QStringLiteral("G.AC7"));
    const Run got = cli({QStringLiteral("receive"), QStringLiteral("RHYTHM"), QStringLiteral("3"), copy});
    QVERIFY2(got.exitCode == 0, qPrintable(got.err));
    QCOMPARE(payloadOf(copy), payloadOf(rhythmFile));

    // Without a name the file is named after the area, in the current folder, beside any other.
    const Run named = cli({QStringLiteral("receive"), QStringLiteral("rhythm"), QStringLiteral("3")});
    QVERIFY2(named.exitCode == 0, qPrintable(named.err));
    const Run again = cli({QStringLiteral("receive"), QStringLiteral("rhythm"), QStringLiteral("3")});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    const QString ext = data::DataCategory::categoryForNumber(30)->fileExtension();
    const QStringList files = QDir(dir.path()).entryList({QLatin1Char('*') + ext}, QDir::Files);
    QCOMPARE(files.size(), 4);  // the original, G and two named copies
    for (const QString &f : files)
        QCOMPARE(payloadOf(dir.filePath(f)), payloadOf(rhythmFile));
}

void BulkCliTest::groupRoundTrip_data()
{
    QTest::addColumn<bool>("phrases");
    QTest::newRow("registration bank") << false;
    QTest::newRow("phrase set") << true;
}

void BulkCliTest::groupRoundTrip()
{
    QFETCH(bool, phrases);
    const data::DataCategory *group = phrases ? static_cast<const data::DataCategory *>(data::PhraseSetDataCategory::instance())
                                              : data::RegistrationBankDataCategory::instance();
    // The sample group has an empty member, which must come back empty.
    const QString source = file::SampleDataFiles::write(group, 1, QDir(dir.path()));
    QVERIFY(!source.isEmpty());
    const Run sent = cli({QStringLiteral("send"), group->upperName(), QStringLiteral("2"), source});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    const QString copy = dir.filePath(QStringLiteral("copy") + group->fileExtension());
    const Run got = cli({QStringLiteral("receive"), group->upperName(), QStringLiteral("2"), copy});
    QVERIFY2(got.exitCode == 0, qPrintable(got.err));
    auto original = group->createFile();
    auto received = group->createFile();
    QCOMPARE(original->load(source), 0);
    QCOMPARE(received->load(copy), 0);
    QCOMPARE(received->data, original->data);
}

void BulkCliTest::occupiedAreaNeedsYes()
{
    QVERIFY(cli({QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("5"), rhythmFile}).exitCode == 0);
    for (const QString &answer : {QString(), QStringLiteral("--no")}) {
        QStringList args{QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("5"), rhythmFile};
        if (!answer.isEmpty())
            args << answer;
        const Run r = cli(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("holds data")), qPrintable(r.err));
    }
    const Run yes = cli({QStringLiteral("send"), QStringLiteral("--yes"), QStringLiteral("RHYTHM"), QStringLiteral("5"), rhythmFile});
    QVERIFY2(yes.exitCode == 0, qPrintable(yes.err));
}

void BulkCliTest::receiveNeverOverwrites()
{
    QVERIFY(cli({QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("6"), rhythmFile}).exitCode == 0);
    const QString existing = dir.filePath(QStringLiteral("existing.AC7"));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    const Run r = cli({QStringLiteral("receive"), QStringLiteral("RHYTHM"), QStringLiteral("6"), existing});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

void BulkCliTest::failedReceiveWritesNothing()
{
    QVERIFY(cli({QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("7"), rhythmFile}).exitCode == 0);
    const QString target = dir.filePath(QStringLiteral("lost.AC7"));
    // A piece lost and its repeat doubled in: the count no longer matches and nothing is kept.
    const Run r = cli({QStringLiteral("--sim-fault"), QStringLiteral("drop:in:ACK:1"), QStringLiteral("receive"),
                       QStringLiteral("RHYTHM"), QStringLiteral("7"), target});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QLatin1String("Communication Error")), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("lost*")}).size(), 0);
}

void BulkCliTest::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("area 0 is not shown") << QStringList{"send", "RHYTHM", "0", "F"} << 2;
    QTest::newRow("area past the end") << QStringList{"receive", "RHYTHM", "51"} << 2;
    QTest::newRow("area not a number") << QStringList{"receive", "RHYTHM", "x"} << 2;
    QTest::newRow("rhythms are not deleted") << QStringList{"delete", "RHYTHM", "1"} << 2;
    QTest::newRow("bad fault") << QStringList{"--sim-fault", "explode", "list", "RHYTHM"} << 2;
    QTest::newRow("missing file") << QStringList{"send", "RHYTHM", "1", "/nonexistent/F.AC7"} << 1;
}

void BulkCliTest::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Run r = cli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(!r.err.isEmpty());
}

QTEST_GUILESS_MAIN(BulkCliTest)
#include "tst_bulkcli.moc"
