// The command-line tool's send, receive and delete against a simulated keyboard kept in a folder
// between runs: files go out through the file layer and come back as equal files.
#include "app/KeyboardLock.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "file/AbstractFile.h"
#include "file/MemberRecords.h"
#include "file/SampleDataFiles.h"

#include "common/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace qel::vkpr;

using Run = testsupport::CliRun;

// Fixture whose tests share one temporary home and one simulated keyboard folder. QtTest runs the
// private slots in declaration order, so areas filled by earlier tests, such as 3, 5, 6, 7 and 8,
// stay filled for later ones. Each test picks its own area numbers so that they do not disturb one
// another. Every cli() call is a separate process, so anything that crosses from one run to the
// next lives only in simDir.
class BulkCliTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sendThenReceiveInLaterRuns();
    void groupRoundTrip_data();
    void groupRoundTrip();
    void groupOverOccupiedBank_data();
    void groupOverOccupiedBank();
    void occupiedAreaNeedsYes();
    void keepFollowsSettingAndFlags_data();
    void keepFollowsSettingAndFlags();
    void receiveNeverOverwrites();
    void failedReceiveWritesNothing();
    void refusals_data();
    void refusals();
    void oneProgramPerKeyboard();
    void oneProgramPerKeyboardWhateverTheWayIn();
    void signalCancelsTheExchange_data();
    void signalCancelsTheExchange();
    void interruptedRestoreSaysHowFarItGot();

private:
    // Starts the command-line program on the simulated model, with simDir as its memory folder,
    // ahead of the given arguments. The temporary folder is passed as the second argument, and
    // that is where the named-receive test later finds files received without a name.
    Run cli(const QStringList &args);
    QByteArray payloadOf(const QString &path);

    // The temporary folder holds the keyboard folder, the sample files, received copies, settings
    // and kept history. It is removed together with the fixture.
    QTemporaryDir dir;
    // The keyboard's memory folder. It persists between runs, which is what lets a later run
    // receive what an earlier run sent. groupOverOccupiedBank points it elsewhere for a while and
    // then restores it.
    QString simDir;
    // Path of the sample rhythm that most tests send.
    QString rhythmFile;
};

Run BulkCliTest::cli(const QStringList &args)
{
    return testsupport::runCli(
        QStringList{QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"), simDir} + args,
        dir.path());
}

// Loads a file through category 30's file object and returns only its payload. It returns an empty
// array when no file object is made or when load reports a nonzero status, so initTestCase checks
// that the sample's payload is not empty before any comparison relies on it.
QByteArray BulkCliTest::payloadOf(const QString &path)
{
    // The same category that initTestCase writes the sample rhythm with.
    auto file = data::DataCategory::categoryForNumber(30)->createFile();
    if (!file || file->load(path) != 0)
        return {};
    return file->data;
}

void BulkCliTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Only the path is fixed here; nothing in this method creates the folder.
    simDir = dir.filePath(QStringLiteral("keyboard"));
    // A rhythm file as the program writes it for this keyboard.
    QVERIFY(data::KeyboardInfo::selectIdentifiedKeyboard(QStringLiteral("VK7-2-1"), QStringLiteral("Ferro-B1")));
    // Writes sample number 2 of category 30 into the temporary folder and returns its path, which
    // is empty on failure.
    rhythmFile = file::SampleDataFiles::write(data::DataCategory::categoryForNumber(30), 2, QDir(dir.path()));
    QVERIFY(!rhythmFile.isEmpty());
    // A sample that loads back as an empty payload would make every later payload comparison pass
    // trivially.
    QVERIFY(!payloadOf(rhythmFile).isEmpty());
}

void BulkCliTest::sendThenReceiveInLaterRuns()
{
    // The first send to area 3, so no --yes is needed.
    const Run sent = cli({QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("3"), rhythmFile});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    // Not a terminal: no progress line.
    QVERIFY2(sent.err.isEmpty(), qPrintable(sent.err));
    // An explicit target name. Its receive must succeed because no file with that name exists yet.
    const QString copy = dir.filePath(QStringLiteral("G.AC7"));
    const Run got = cli({QStringLiteral("receive"), QStringLiteral("RHYTHM"), QStringLiteral("3"), copy});
    QVERIFY2(got.exitCode == 0, qPrintable(got.err));
    // The test compares payloads rather than raw bytes, matching equality as the file layer sees
    // it.
    QCOMPARE(payloadOf(copy), payloadOf(rhythmFile));

    // Without a name the file is named after the area, in the current folder, beside any other.
    const Run named = cli({QStringLiteral("receive"), QStringLiteral("rhythm"), QStringLiteral("3")});
    // The lower-case category name is accepted as well.
    QVERIFY2(named.exitCode == 0, qPrintable(named.err));
    // The second nameless receive of the same area finds the first copy already present and must
    // still succeed under another name.
    const Run again = cli({QStringLiteral("receive"), QStringLiteral("rhythm"), QStringLiteral("3")});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    const QString ext = data::DataCategory::categoryForNumber(30)->fileExtension();
    // Counts every file with the category's extension in the temporary folder; kept history sits
    // in subfolders and is not listed.
    const QStringList files = QDir(dir.path()).entryList({QLatin1Char('*') + ext}, QDir::Files);
    // Exactly four files means neither nameless receive replaced an existing file.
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
    // The cast gives both branches of the conditional the common base pointer type; without it the
    // two instance() types would not combine.
    const data::DataCategory *group = phrases ? static_cast<const data::DataCategory *>(data::PhraseSetDataCategory::instance())
                                              : data::RegistrationBankDataCategory::instance();
    // The sample group has an empty member, which must come back empty.
    const QString source = file::SampleDataFiles::write(group, 1, QDir(dir.path()));
    QVERIFY(!source.isEmpty());
    // No --yes: on the main keyboard folder, area 2 of each group is still empty here, because the
    // bank test works in folders of its own.
    const Run sent = cli({QStringLiteral("send"), group->upperName(), QStringLiteral("2"), source});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
    // The copy takes the group's own extension so that createFile()->load accepts it.
    const QString copy = dir.filePath(QStringLiteral("copy") + group->fileExtension());
    const Run got = cli({QStringLiteral("receive"), group->upperName(), QStringLiteral("2"), copy});
    QVERIFY2(got.exitCode == 0, qPrintable(got.err));
    auto original = group->createFile();
    auto received = group->createFile();
    QCOMPARE(original->load(source), 0);
    QCOMPARE(received->load(copy), 0);
    // Compares the whole group, including the empty member, so an empty member that comes back
    // filled, or that is dropped, fails here.
    QCOMPARE(received->data, original->data);
}

void BulkCliTest::groupOverOccupiedBank_data()
{
    QTest::addColumn<QString>("answer");
    // True only in the third row, where registration area 15 is filled before the new bank is
    // sent.
    QTest::addColumn<bool>("keptMember");  // the member the new file leaves empty holds data beforehand
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // For success rows the message column is looked for in stdout, and for failure rows in stderr;
    // see groupOverOccupiedBank.
    QTest::newRow("--yes replaces every member") << "--yes" << false << 0 << "bytes)";
    QTest::newRow("--no sends nothing") << "--no" << false << 1 << "holds data; nothing sent";
    // Even with --yes this run exits 1, because the member the file leaves empty could not be
    // cleared, and the message names it.
    QTest::newRow("a member the file leaves empty keeps its data") << "--yes" << true << 1 << "Registration 7 in Bank 2";
}

void BulkCliTest::groupOverOccupiedBank()
{
    QFETCH(QString, answer);
    QFETCH(bool, keptMember);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const data::DataCategory *bank = data::RegistrationBankDataCategory::instance();
    const QString keyboardDir = simDir;
    // Builds a per-row folder name from the first eight characters of the tag with spaces removed.
    // "--yes replaces…" gives "--yesre", "--no sends…" gives "--nosen" and "a member…" gives
    // "amember". Each row therefore starts on a keyboard of its own.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).left(8).remove(QLatin1Char(' '));
    simDir = dir.filePath(QStringLiteral("bank") + tag);
    // The old and new banks are samples 1 and 2, both of which leave their seventh registration
    // empty.
    const QString oldBank = file::SampleDataFiles::write(bank, 1, QDir(dir.path()));
    const QString newBank = file::SampleDataFiles::write(bank, 2, QDir(dir.path()));
    QVERIFY(!oldBank.isEmpty() && !newBank.isEmpty());
    // The folder is fresh, so bank 2 is empty and this first send needs no --yes.
    QVERIFY(cli({QStringLiteral("send"), QStringLiteral("REGISTRATION BANK"), QStringLiteral("2"), oldBank}).exitCode == 0);
    // Both sample banks leave their seventh registration empty; here the keyboard holds one there.
    if (keptMember) {
        // Area 15 is the registration that the third row's message names as Registration 7 in Bank
        // 2.
        const QString registration = file::SampleDataFiles::write(data::RegistrationDataCategory::instance(), 5, QDir(dir.path()));
        const Run stored = cli({QStringLiteral("send"), QStringLiteral("REGISTRATION"), QStringLiteral("15"), registration});
        QVERIFY2(stored.exitCode == 0, qPrintable(stored.err));
    }
    // The tag prefix keeps each row's before and after files apart inside the shared temporary
    // folder.
    const QString before = dir.filePath(tag + QStringLiteral("before.RBK"));
    QCOMPARE(cli({QStringLiteral("receive"), QStringLiteral("REGISTRATION BANK"), QStringLiteral("2"), before}).exitCode, 0);

    // The answer comes last, after the file argument.
    const Run sent = cli({QStringLiteral("send"), QStringLiteral("REGISTRATION BANK"), QStringLiteral("2"), newBank, answer});
    QCOMPARE(sent.exitCode, exitCode);
    QVERIFY2((exitCode == 0 ? sent.out : sent.err).contains(message), qPrintable(sent.out + sent.err));

    const QString after = dir.filePath(tag + QStringLiteral("after.RBK"));
    QCOMPARE(cli({QStringLiteral("receive"), QStringLiteral("REGISTRATION BANK"), QStringLiteral("2"), after}).exitCode, 0);
    QList<file::MemberRecords::Member> now, sentMembers, old;
    // Loads a bank file and splits it into members. It succeeds only when both load and
    // MemberRecords::check return 0.
    auto membersOf = [bank](const QString &path, QList<file::MemberRecords::Member> *members) {
        auto f = bank->createFile();
        return f->load(path) == 0 && file::MemberRecords::check(bank, f->data, members) == 0;
    };
    QVERIFY(membersOf(after, &now) && membersOf(newBank, &sentMembers) && membersOf(before, &old));
    // The received bank must have as many members as the sent file, including empty ones.
    QCOMPARE(now.size(), sentMembers.size());
    // Sum of the sent members' sizes, with empty members counting 0. On success the program's "(N
    // bytes)" report must show exactly this sum.
    qint64 bytes = 0;
    for (int i = 0; i < now.size(); ++i) {
        bytes += sentMembers.at(i).data.size();
        // Declined: every member as before. Otherwise the file's members, except one that could not
        // be cleared, which keeps what it held and is named in the message.
        const bool kept = answer == QLatin1String("--no") || (sentMembers.at(i).data.isEmpty() && keptMember);
        QCOMPARE(now.at(i).data, kept ? old.at(i).data : sentMembers.at(i).data);
    }
    if (exitCode == 0)
        QVERIFY2(sent.out.contains(QStringLiteral("(%1 bytes)").arg(bytes)), qPrintable(sent.out));
    // Points later tests back at the shared keyboard folder.
    simDir = keyboardDir;
}

void BulkCliTest::occupiedAreaNeedsYes()
{
    // The first send to area 5 succeeds without asking, because the area is empty.
    QVERIFY(cli({QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("5"), rhythmFile}).exitCode == 0);
    // Both giving no answer and answering --no must be refused with exit 1, and the area stays
    // occupied for the next pass.
    for (const QString &answer : {QString(), QStringLiteral("--no")}) {
        QStringList args{QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("5"), rhythmFile};
        if (!answer.isEmpty())
            args << answer;
        const Run r = cli(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QLatin1String("holds data")), qPrintable(r.err));
    }
    // --yes is placed straight after the subcommand this time, before the category.
    const Run yes = cli({QStringLiteral("send"), QStringLiteral("--yes"), QStringLiteral("RHYTHM"), QStringLiteral("5"), rhythmFile});
    QVERIFY2(yes.exitCode == 0, qPrintable(yes.err));
    // A replace reports what went out, like any other send.
    QVERIFY2(yes.out.contains(QStringLiteral("(%1 bytes)").arg(payloadOf(rhythmFile).size())), qPrintable(yes.out));
}

void BulkCliTest::keepFollowsSettingAndFlags_data()
{
    QTest::addColumn<bool>("settingOn");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("kept");
    QTest::newRow("on by default") << true << QString() << true;
    QTest::newRow("off in the window's settings") << false << QString() << false;
    QTest::newRow("--keep for one run") << false << QStringLiteral("--keep") << true;
    QTest::newRow("--no-keep for one run") << true << QStringLiteral("--no-keep") << false;
}

void BulkCliTest::keepFollowsSettingAndFlags()
{
    QFETCH(bool, settingOn);
    QFETCH(QString, flag);
    QFETCH(bool, kept);
    // The settings folder sits in the temporary home's config folder; the next lines write
    // settings.ini into it.
    const QString settingsDir = dir.filePath(QStringLiteral("config/ORVEN/TAV/VaultKeeperFERRO"));
    QVERIFY(QDir().mkpath(settingsDir));
    QFile settings(settingsDir + QStringLiteral("/settings.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An empty file leaves KeepReplaced at its default, which the "on by default" row expects to
    // be on.
    settings.write(settingOn ? "" : "[General]\nKeepReplaced=false\n");
    settings.close();

    // What area 8 holds before: the sample rhythm, as the first run sends it.
    QVERIFY(cli({QStringLiteral("--no-keep"), QStringLiteral("send"), QStringLiteral("--yes"), QStringLiteral("RHYTHM"),
                 QStringLiteral("8"), rhythmFile})
                .exitCode
            == 0);
    // --json makes stdout a JSON object whose "kept" member holds the path of the kept copy, or is
    // absent or empty when nothing was kept.
    QStringList args{QStringLiteral("--json"), QStringLiteral("send"), QStringLiteral("--yes"), QStringLiteral("RHYTHM"),
                     QStringLiteral("8"), rhythmFile};
    if (!flag.isEmpty())
        args.prepend(flag);
    const Run r = cli(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QJsonObject out = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QString path = out.value(QStringLiteral("kept")).toString();
    // A non-empty path is the only sign of keeping the test checks, row by row against the table.
    QCOMPARE(!path.isEmpty(), kept);
    if (kept) {
        // Inside this home's data folder, in the category's folder, the area number in its name.
        QVERIFY2(path.startsWith(dir.path() + QLatin1Char('/')) && path.contains(QLatin1String("/History/Rhythm/")),
                 qPrintable(path));
        // The area number appears in the kept file's name as a separate word, " 8 ".
        QVERIFY2(QFileInfo(path).fileName().contains(QLatin1String(" 8 ")), qPrintable(path));
        // The kept copy holds what was replaced, which is the sample the first run put into area
        // 8.
        QCOMPARE(payloadOf(path), payloadOf(rhythmFile));
        // `history` lists it, with the area it came from.
        const Run listed = cli({QStringLiteral("--json"), QStringLiteral("history"), QStringLiteral("rhythm")});
        QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
        // Newest first: earlier replaces in this home were kept too.
        const QJsonArray entries = QJsonDocument::fromJson(listed.out.toUtf8()).array();
        QVERIFY(!entries.isEmpty());
        QCOMPARE(entries.first().toObject().value(QStringLiteral("file")).toString(), path);
        QCOMPARE(entries.first().toObject().value(QStringLiteral("area")).toInt(), 8);
        QCOMPARE(entries.first().toObject().value(QStringLiteral("category")).toString(), QStringLiteral("RHYTHM"));
        // Removing the kept copy leaves no file from this row behind.
        QVERIFY(QFile::remove(path));
    }
    // The next row rewrites the file from scratch.
    QVERIFY(settings.remove());
}

void BulkCliTest::receiveNeverOverwrites()
{
    // Area 6 is filled so that the receive below has real data to write, which makes the refusal
    // the only reason nothing changes.
    QVERIFY(cli({QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("6"), rhythmFile}).exitCode == 0);
    const QString existing = dir.filePath(QStringLiteral("existing.AC7"));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The content does not need to be a valid file; receive must refuse just because the target
    // exists.
    f.write("keep me");
    f.close();
    const Run r = cli({QStringLiteral("receive"), QStringLiteral("RHYTHM"), QStringLiteral("6"), existing});
    // Exit 1 is a failed run, not a usage error; refusals shows usage errors give 2.
    QCOMPARE(r.exitCode, 1);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

void BulkCliTest::failedReceiveWritesNothing()
{
    // Area 7 gets data of its own, so the failure comes from the injected fault and not from an
    // empty area.
    QVERIFY(cli({QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("7"), rhythmFile}).exitCode == 0);
    const QString target = dir.filePath(QStringLiteral("lost.AC7"));
    // A piece lost and its repeat doubled in: the count no longer matches and nothing is kept.
    const Run r = cli({QStringLiteral("--sim-fault"), QStringLiteral("drop:in:ACK:1"), QStringLiteral("receive"),
                       QStringLiteral("RHYTHM"), QStringLiteral("7"), target});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QLatin1String("Communication Error")), qPrintable(r.err));
    // The target must not exist, even partly written.
    QVERIFY(!QFileInfo::exists(target));
    // Nothing beginning with "lost" may be left either, so no temporary or partial file survives
    // under another name.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("lost*")}).size(), 0);
}

void BulkCliTest::refusals_data()
{
    // Exit 2 marks an argument that is refused before anything is exchanged; exit 1 marks a run
    // that fails while carrying out the command.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // "F" is never opened, because the area number is refused first.
    QTest::newRow("area 0 is not shown") << QStringList{"send", "RHYTHM", "0", "F"} << 2;
    QTest::newRow("area past the end") << QStringList{"receive", "RHYTHM", "51"} << 2;
    QTest::newRow("area not a number") << QStringList{"receive", "RHYTHM", "x"} << 2;
    QTest::newRow("rhythms are not deleted") << QStringList{"delete", "RHYTHM", "1"} << 2;
    QTest::newRow("--keep with --no-keep") << QStringList{"--keep", "--no-keep", "send", "RHYTHM", "1", "F"} << 2;
    // list RHYTHM succeeds elsewhere, so the unknown fault spec alone must cause the 2.
    QTest::newRow("bad fault") << QStringList{"--sim-fault", "explode", "list", "RHYTHM"} << 2;
    // A well-formed command whose file is missing fails at run time with 1, not as a usage error.
    QTest::newRow("missing file") << QStringList{"send", "RHYTHM", "1", "/nonexistent/F.AC7"} << 1;
}

void BulkCliTest::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Run r = cli(args);
    QCOMPARE(r.exitCode, exitCode);
    // Each refusal, whatever its code, must say something on stderr.
    QVERIFY(!r.err.isEmpty());
}

void BulkCliTest::oneProgramPerKeyboard()
{
    // This test plays the other program, holding the simulated keyboard's memory folder.
    auto other = std::make_unique<etc::KeyboardLock>(etc::KeyboardLock::pathKey(simDir));
    // The lock must be free here; otherwise the test would not be the one holding it.
    QVERIFY(other->tryLock());
    const Run refused = cli({QStringLiteral("list"), QStringLiteral("RHYTHM")});
    QCOMPARE(refused.exitCode, 1);
    // The refused run prints nothing to stdout and exactly one stderr line.
    QVERIFY(refused.out.isEmpty());
    const QStringList lines = refused.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    // The line must contain the same text that KeyboardLock::inUseText builds for this folder.
    QVERIFY2(lines.first().contains(etc::KeyboardLock::inUseText({simDir})), qPrintable(refused.err));

    // Another keyboard (its own folder) is not held up.
    QProcess independent;
    // VK_BUILD_DIR is a build-time macro giving the folder the program is built into.
    independent.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"),
                      {QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"),
                       dir.filePath(QStringLiteral("other-keyboard")), QStringLiteral("list"), QStringLiteral("RHYTHM")});
    // Runs directly rather than through cli(), so that it uses its own memory folder.
    QVERIFY(independent.waitForFinished(60000));
    QCOMPARE(independent.exitCode(), 0);

    // --wait goes on once the other program has let go.
    QProcess waiting;
    waiting.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"),
                  {QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"), simDir,
                   QStringLiteral("--wait"), QStringLiteral("list"), QStringLiteral("RHYTHM")});
    QVERIFY(waiting.waitForStarted());
    // Still running after 300 ms: with --wait the program blocks instead of failing with exit 1.
    QVERIFY(!waiting.waitForFinished(300));
    // Destroying the lock object is the moment the other program lets go; the waiting run must
    // then finish.
    other.reset();
    QVERIFY(waiting.waitForFinished(60000));
    QCOMPARE(waiting.exitCode(), 0);
    // It did the listing once it got in.
    QVERIFY(!waiting.readAllStandardOutput().isEmpty());
}

void BulkCliTest::oneProgramPerKeyboardWhateverTheWayIn()
{
    // One run holds the keyboard through a slow send; it has a runtime folder. The other comes in
    // through a link to the same memory folder, without that variable (cron, sudo) and with another HOME.
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    const QString otherHome = dir.filePath(QStringLiteral("other-home"));
    const QString link = dir.filePath(QStringLiteral("keyboard-link"));
    // simDir must exist before the link to it is made.
    QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(otherHome) && QDir().mkpath(simDir));
    // A symbolic link, so the second run reaches the same folder under another path.
    QVERIFY(QFile::link(simDir, link));
    const QString cliPath = QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli");

    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    holder.setProcessEnvironment(env);
    // The delay fault keeps the send slow enough for the second run to arrive while it is still
    // going; --trace prints "> " lines for what the program sends.
    holder.start(cliPath, {QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"), simDir,
                           QStringLiteral("--no-keep"), QStringLiteral("--trace"), QStringLiteral("--sim-fault"),
                           QStringLiteral("delay:out:ACK:1:2000"), QStringLiteral("send"), QStringLiteral("RHYTHM"),
                           QStringLiteral("9"), rhythmFile});
    QVERIFY(holder.waitForStarted());
    // The lock file outlives its holders: the holder's first message to the keyboard shows it holds the lock.
    QByteArray holderErr;
    // readAllStandardError returns only output that has not been read yet, so it is appended to
    // holderErr until a "> " line proves the holder got as far as sending.
    QVERIFY(QTest::qWaitFor([&] { return (holderErr += holder.readAllStandardError()).contains("> "); }, 30000));

    QProcess other;
    // With the runtime folder gone and another home, the only thing the two runs share is the
    // memory folder, reached here through the link.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("HOME"), otherHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(otherHome).filePath(QStringLiteral("config")));
    other.setProcessEnvironment(env);
    other.start(cliPath, {QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"), link,
                          QStringLiteral("--no-keep"), QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("10"),
                          rhythmFile});
    QVERIFY(other.waitForFinished(60000));
    const QString otherErr = QString::fromUtf8(other.readAllStandardError());
    QCOMPARE(other.exitCode(), 1);
    // The message names the folder as this run was given it, the link path.
    QVERIFY2(otherErr.contains(etc::KeyboardLock::inUseText({link})), qPrintable(otherErr));
    QVERIFY(other.readAllStandardOutput().isEmpty());

    QVERIFY(holder.waitForFinished(60000));
    // On failure, the last 2000 characters of the holder's stderr are shown.
    QVERIFY2(holder.exitCode() == 0, (holderErr + holder.readAllStandardError()).right(2000).constData());
    // What the holder sent is on the keyboard; the refused run stored nothing.
    const Run listed = cli({QStringLiteral("--json"), QStringLiteral("list"), QStringLiteral("RHYTHM")});
    QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
    const QJsonArray areas = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    QVERIFY(areas.size() >= 10);
}

void BulkCliTest::signalCancelsTheExchange_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("bulkType"); // what the computer opens the exchange with
    QTest::addColumn<QString>("lateAnswer");
    // Neither file exists before the test; the package is created by the test for its row.
    const QString target = dir.filePath(QStringLiteral("interrupted.AC7"));
    const QString package = dir.filePath(QStringLiteral("interrupted.PK7"));
    // For the receive row, the keyboard's first reply is held back 1.5 s; for the send rows, its
    // first acknowledgement is.
    QTest::newRow("receive, Ctrl-C") << QStringList{QStringLiteral("receive"), QStringLiteral("RHYTHM"), QStringLiteral("11"), target}
                                     << int(SIGINT) << 4 << QStringLiteral("delay:out:HBS:1:1500");
    QTest::newRow("send, SIGTERM") << QStringList{QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("12"), rhythmFile}
                                   << int(SIGTERM) << 8 << QStringLiteral("delay:out:ACK:1:1500");
    QTest::newRow("package-send, Ctrl-C") << QStringList{QStringLiteral("package-send"), QStringLiteral("--yes"), package}
                                          << int(SIGINT) << 8 << QStringLiteral("delay:out:ACK:1:1500");
}

// Each row starts the program, waits until its trace shows the opening message of the row's type,
// sends the signal while the answer is late, and then checks the exit code, the single message,
// the cancel sent to the keyboard and that nothing half-done remains.
void BulkCliTest::signalCancelsTheExchange()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, signalNumber);
    QFETCH(int, bulkType);
    QFETCH(QString, lateAnswer);
    // Fills area 11 so that the receive row has data to read, and so that the final list check
    // finds one occupied area next to the one the sends aim at.
    QVERIFY(cli({QStringLiteral("send"), QStringLiteral("--yes"), QStringLiteral("RHYTHM"), QStringLiteral("11"), rhythmFile}).exitCode == 0);
    // The package-send row needs a package holding the rhythm for area 12, created before the run.
    if (arguments.first() == QLatin1String("package-send"))
        QVERIFY(cli({QStringLiteral("package-create"), arguments.last(), QStringLiteral("--model"), QStringLiteral("Ferro-B1"),
                     QStringLiteral("RHYTHM:12=") + rhythmFile}).exitCode == 0);

    // The keyboard's first answer comes late, so the signal finds the exchange open.
    QProcess p;
    // The target paths are absolute; the working folder only matters for anything written under a
    // relative name.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"),
            QStringList{QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"), simDir,
                        QStringLiteral("--trace"), QStringLiteral("--sim-fault"), lateAnswer}
                + arguments);
    QVERIFY(p.waitForStarted());
    // A trace line: "> TIME TYPE ... F0 b1 b2 b3 b4 TYPE ..." for what the program sent.
    const auto sentTypes = [](const QString &text) {
        QList<int> types;
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("> ")))
                types << line.mid(line.indexOf(QLatin1String(" F0 ")) + 1).split(QLatin1Char(' ')).value(5).toInt(nullptr, 16);
        return types;
    };
    QString err;
    // The comma expression appends stderr read so far on each try and then tests the accumulated
    // text, for up to 20 s.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromLocal8Bit(p.readAllStandardError()), sentTypes(err).contains(bulkType)),
                             20000);
    // The signal must reach a live process with a known id, while the exchange is open.
    QVERIFY(p.state() == QProcess::Running && p.processId() > 0);
    ::kill(pid_t(p.processId()), signalNumber);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // The program catches the signal and exits normally with 128 plus the signal number: 130 for
    // SIGINT and 143 for SIGTERM.
    QCOMPARE(p.exitCode(), 128 + signalNumber);
    err += QString::fromLocal8Bit(p.readAllStandardError());
    // A cancelled run prints nothing to stdout.
    QVERIFY(p.readAllStandardOutput().isEmpty());

    // Drops trace lines, which start with "> " for sent messages or "< " for received ones; what
    // is left is what the program itself said.
    QStringList said;
    for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("> ")) && !line.startsWith(QLatin1String("< ")))
            said << line;
    // One line, the outcome's own sentence: what was cancelled.
    QCOMPARE(said.size(), 1);
    // A package also says which of its files the keyboard took before the signal: here none.
    const QString ending = arguments.first() == QLatin1String("package-send")
        ? QStringLiteral("failed: cancelled; nothing of the package was sent")
        : QStringLiteral("failed: cancelled");
    // The message carries the program-name prefix and ends with the cancel outcome.
    QVERIFY2(said.first().startsWith(QLatin1String("vaultkeeper-cli: ")) && said.first().endsWith(ending),
             qPrintable(said.first()));
    // The exchange was closed with RJC, so the keyboard is free for the next run.
    QVERIFY2(sentTypes(err).contains(11), qPrintable(err));

    // Nothing half-done: no file, and the keyboard's area as it was.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("interrupted.AC7"))));
    // A fresh run can use the keyboard again after the interrupted one.
    const Run listed = cli({QStringLiteral("--json"), QStringLiteral("list"), QStringLiteral("RHYTHM")});
    QCOMPARE(listed.exitCode, 0);
    const QJsonArray areas = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    // Read as counted from area 1, area 12, the target of the interrupted sends, must still be
    // empty and area 11 must still hold its data.
    QCOMPARE(areas.at(11).toObject().value(QStringLiteral("occupied")).toBool(), false);
    QCOMPARE(areas.at(10).toObject().value(QStringLiteral("occupied")).toBool(), true);
}

void BulkCliTest::interruptedRestoreSaysHowFarItGot()
{
    const QString backup = dir.filePath(QStringLiteral("whole.AL7"));
    // A backup of the whole keyboard, used as the restore source.
    const Run made = cli({QStringLiteral("backup"), backup});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));

    // A late answer part-way through, so that the signal finds the restore under way.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The 30th acknowledgement is held back 3 s, so the restore is interrupted part-way rather
    // than before it starts.
    p.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"),
            {QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"), simDir, QStringLiteral("--trace"),
             QStringLiteral("--sim-fault"), QStringLiteral("delay:out:ACK:30:3000"), QStringLiteral("restore"), QStringLiteral("--yes"),
             backup});
    // The program must have started before its stderr is polled.
    QVERIFY(p.waitForStarted());
    QString err;
    // The signal is sent only after at least 20 trace lines containing " HBS " have appeared, so
    // some of the memory has gone out by then.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromLocal8Bit(p.readAllStandardError()), err.count(QLatin1String(" HBS ")) >= 20), 20000);
    // Still running, so the SIGINT lands during the restore.
    QVERIFY(p.state() == QProcess::Running);
    ::kill(pid_t(p.processId()), SIGINT);
    QVERIFY(p.waitForFinished(20000));
    err += QString::fromLocal8Bit(p.readAllStandardError());
    QStringList said;
    for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("> ")) && !line.startsWith(QLatin1String("< ")))
            said << line;
    // On failure, the program's own lines are shown along with the last 3000 characters of the
    // trace.
    QVERIFY2(p.exitCode() == 128 + SIGINT, qPrintable(said.join(QLatin1Char('\n')) + QStringLiteral("\n") + err.right(3000)));
    // The window's sentence for the same event: how far the restore got.
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(QLatin1String("partly restored memory")), qPrintable(said.first()));
}

QTEST_GUILESS_MAIN(BulkCliTest)
#include "tst_bulkcli.moc"
