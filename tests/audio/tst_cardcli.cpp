// vaultkeeper-cli wav-convert and card-*: a card folder driven from the shell, checked with sox;
// hostile catalogue names, an unwritable catalogue, kill -9 and Ctrl-C in the middle of a file.
#include "audio/CardAudioControlFile.h"
#include "audio/WaveFormat.h"

#include "audio_helper.h"

#include "common/CliRun.h"
#include "common/TmpfsMount.h"

#include "audio/CardFileAttributes.h"
#include "file/NewFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QDirIterator>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace audiotest;
using qel::vkpr::file::CardAudioControlFile;

namespace {

using Run = testsupport::CliRun;

// The trash, settings and temporary folder of the user the tool runs as; set in initTestCase.
QString toolHome;

// Runs the tool to completion with toolHome as its home; the exit code, stdout and stderr come
// back as exitCode, out and err.
Run cli(const QStringList &args)
{
    return testsupport::runCli(args, toolHome);
}

// Sets or clears only the immutable bit through the Linux inode-flag ioctls and keeps the other
// flags; returns false if the file cannot be opened, the file system has no such flags, or the
// process may not change them.
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    // The set is skipped when the get failed, so flags are never written from an unread value.
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// The tool as a process of its own, to be signalled or killed while it works.
std::unique_ptr<QProcess> startCli(const QStringList &args)
{
    // Same home as cli(), plus a config folder; systemEnvironment() copies this process's
    // environment, so the TMPDIR from initTestCase reaches the child too. The start does not wait:
    // the caller must wait for it.
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", toolHome);
    env.insert("XDG_CONFIG_HOME", QDir(toolHome).filePath("config"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"), args);
    return p;
}

using Mount = testsupport::TmpfsMount;

QStringList namesIn(const QString &folder)
{
    // Everything but . and .., hidden entries and subfolders included, so before-and-after
    // comparisons also see temporary files.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// 0.05 rad per frame: one cycle every 2π / 0.05 ≈ 126 frames, about 351 Hz at 44.1 kHz.
std::vector<qint64> tone(int frames, int channels, double amplitude)
{
    std::vector<qint64> v;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v.push_back(qint64(amplitude * std::sin(i * 0.05)));
    return v;
}

}

// Each test gets a fresh card and PC folder inside the shared home; cleanup() then checks that the
// scratch folder is empty.
class TestCardCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void importListExportDelete();
    void wavConvert_data();
    void wavConvert();
    void usageMistakes_data();
    void usageMistakes();
    void hostileNameIsNeverAPath();
    void unwritableCatalogueLosesNothing();
    void killedWriteLeavesNoPartialFile_data();
    void killedWriteLeavesNoPartialFile();
    void signalStopsTheWork_data();
    void signalStopsTheWork();
    void signalAfterTheWorkKeepsItsOutcome();
    void fullOrReadOnlyTarget_data();
    void fullOrReadOnlyTarget();

private:
    // Two levels down, so that a hostile "../../" still lands inside the test's folder.
    QString sd() const { return card->filePath("media/SD"); }
    QString musicdat() const { return sd() + "/MUSICDAT"; }
    QString scratchParent() const { return home.filePath("tmp"); }
    QStringList cardFiles() const { return QDir(musicdat()).entryList({"*.WV7"}, QDir::Files | QDir::Hidden | QDir::System); }
    // A long input (48 kHz, so that the rate conversion has work to do).
    QString longInput(int seconds);
    // The tool's home: it holds the card, the PC folders and the scratch folder, so every path a
    // test writes stays inside it.
    QTemporaryDir home;
    std::unique_ptr<QTemporaryDir> card, pc;
};

void TestCardCli::initTestCase()
{
    // Must be set before the first cli() call, which hands it to the tool.
    toolHome = home.path();
    // Conversions keep their intermediates under TMPDIR: a folder of its own shows what stays behind.
    QVERIFY(QDir().mkpath(scratchParent()));
    qputenv("TMPDIR", QFile::encodeName(scratchParent()));
}

// Runs after each test function and each data row.
void TestCardCli::cleanup()
{
    // Whatever the run did, its intermediates are gone.
    QCOMPARE(namesIn(scratchParent()), QStringList());
}

QString TestCardCli::longInput(int seconds)
{
    // 48000 × seconds frames of 16-bit stereo, so 30 s is 5,760,000 data bytes; every call
    // overwrites long.wav.
    return writeFile(pc->filePath("long.wav"), wav(Fmt{1, 2, 48000, 16}, samples(tone(48000 * seconds, 2, 9000), 2)));
}

void TestCardCli::init()
{
    // Card and PC folders get random names inside home.
    card = std::make_unique<QTemporaryDir>(home.filePath("card-XXXXXX"));
    pc = std::make_unique<QTemporaryDir>(home.filePath("pc-XXXXXX"));
    QVERIFY(QDir().mkpath(musicdat()));
    const QString folder = sd() + "/MUSICDAT";
    writeFile(folder + "/REC00001.WAV", wav(Fmt{1, 2, 44100, 16}, samples(tone(44100, 2, 5000), 2)));
    CardAudioControlFile c{QDir(folder)};
    CardAudioControlFile::Entry rec;
    rec.name = "REC00001";
    rec.suffix = "WAV";
    rec.kind = CardAudioControlFile::RecPlay;
    // One second: 44100 frames × 2 channels × 2 bytes.
    rec.dataSize = 44100 * 4;
    rec.seconds = 1;
    rec.displayName = "Take 1";
    c.append(rec);
    // The tool numbers entries across the whole catalogue, so play-only files added later start at
    // 2.
    QCOMPARE(c.save(), 0);
}

void TestCardCli::importListExportDelete()
{
    // 2 s of 48 kHz 24-bit mono that needs converting, and 0.1 s already in card format.
    const QString voice = writeFile(pc->filePath("voice.wav"), wav(Fmt{1, 1, 48000, 24}, samples(tone(96000, 1, 4e6), 3)));
    const QString loop = writeFile(pc->filePath("loop.wav"), wav(Fmt{1, 2, 44100, 16}, samples(tone(4410, 2, 9000), 2)));
    // --quality goes before the subcommand.
    const Run import = cli({"--quality", "high", "card-import", sd(), voice, loop});
    QVERIFY2(import.exitCode == 0, qPrintable(import.err));

    const Run list = cli({"--json", "card-list", sd()});
    QCOMPARE(list.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(list.out.toUtf8()).object();
    const QJsonArray playOnly = json.value("playOnly").toArray();
    QCOMPARE(json.value("recPlay").toArray().size(), 1);
    QCOMPARE(playOnly.size(), 2);
    QCOMPARE(playOnly.at(0).toObject().value("name").toString(), QStringLiteral("voice"));
    // Numbering continues after the recording, which is entry 1.
    QCOMPARE(playOnly.at(0).toObject().value("number").toInt(), 2);
    QCOMPARE(playOnly.at(0).toObject().value("seconds").toInt(), 2);
    const QString cardFile = sd() + "/MUSICDAT/" + playOnly.at(0).toObject().value("file").toString();
    if (hasSox()) {
        const SoxInfo info = soxInfo(cardFile);
        QCOMPARE(info.rate, 44100);
        QCOMPARE(info.bits, 16);
        QCOMPARE(info.channels, 2);
        // 2 s at 44.1 kHz is 88200 frames, give or take one for the rate conversion.
        QVERIFY(std::abs(info.frames - 88200) <= 1);
    }
    // The plain listing shows the same names as the JSON one.
    QVERIFY(cli({"card-list", sd()}).out.contains("voice"));

    // The recording (entry 1) comes out normalised, a play-only file (entry 3) as it is on the card.
    const Run exportRec = cli({"card-export", sd(), "1", pc->path()});
    QVERIFY2(exportRec.exitCode == 0, qPrintable(exportRec.err));
    // The recording's export is named after its display name, and its path is printed.
    QCOMPARE(exportRec.out.trimmed(), pc->filePath("Take 1.WAV"));
    qel::vkpr::audio::WaveFormat exported;
    QCOMPARE(exported.read(pc->filePath("Take 1.WAV")), 0);
    // Normalising changes values, not length: still 44100 × 4 bytes.
    QCOMPARE(exported.dataSize, 44100u * 4);
    const Run exportPlay = cli({"card-export", sd(), "3", pc->path()});
    QVERIFY2(exportPlay.exitCode == 0, qPrintable(exportPlay.err));
    // Entry 3 is the loop, exported byte for byte.
    QCOMPARE(readFile(exportPlay.out.trimmed()), readFile(sd() + "/MUSICDAT/" + playOnly.at(1).toObject().value("file").toString()));

    QCOMPARE(cli({"card-delete", sd(), "1"}).exitCode, 1); // a recording
    // Entry 2 is the voice: its file and entry go, and the loop becomes the only play-only entry.
    const Run del = cli({"card-delete", sd(), "2"});
    QVERIFY2(del.exitCode == 0, qPrintable(del.err));
    QVERIFY(!QFile::exists(cardFile));
    const QJsonObject after = QJsonDocument::fromJson(cli({"--json", "card-list", sd()}).out.toUtf8()).object();
    QCOMPARE(after.value("playOnly").toArray().size(), 1);
    QCOMPARE(after.value("playOnly").toArray().at(0).toObject().value("name").toString(), QStringLiteral("loop"));
}

void TestCardCli::wavConvert_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("expected"); // empty: only the format is checked
    // 500 frames of 16-bit stereo: 2000 bytes.
    const QByteArray pcm = samples(tone(500, 2, 3000), 2);
    // The LIST chunk before fmt is dropped and the samples are copied unchanged.
    QTest::newRow("card format: canonical copy")
        << riff({chunk("LIST", "INFOab"), chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 16})), chunk("data", pcm)}) << 0
        << qel::vkpr::audio::WaveFormat::canonicalHeader(pcm.size(), 44100, 16, 2) + pcm;
    // 2205 unsigned 8-bit samples of 140, 0.1 s.
    QTest::newRow("8-bit mono 22050") << wav(Fmt{1, 1, 22050, 8}, samples(std::vector<qint64>(2205, 140), 1)) << 0 << QByteArray();
    // The first 50 bytes: the data chunk claims 2000 bytes but holds 6.
    QTest::newRow("broken") << wav(Fmt{1, 2, 44100, 16}, pcm).left(50) << 1 << QByteArray();
    // Two bytes of padding after every frame: the card file holds the samples alone, as many frames.
    QByteArray padded;
    // Each 4-byte frame followed by two pad bytes, with a block align of 6: 500 frames of 6 bytes
    // go in and 500 frames of 4 bytes come out.
    for (int i = 0; i < pcm.size(); i += 4)
        padded += pcm.mid(i, 4) + QByteArray("\x7f\x7f", 2);
    QTest::newRow("padded frames") << wav(Fmt{1, 2, 44100, 16, 6}, padded) << 0
                                   << qel::vkpr::audio::WaveFormat::canonicalHeader(pcm.size(), 44100, 16, 2) + pcm;
}

void TestCardCli::wavConvert()
{
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, expected);
    const QString in = writeFile(pc->filePath("in.wav"), input);
    const QString out = pc->filePath("out.wav");
    const Run run = cli({"wav-convert", in, out});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    // A failed conversion leaves no output file and names the error.
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(out));
        QVERIFY(run.err.contains("File Format Error"));
        return;
    }
    if (!expected.isEmpty())
        QCOMPARE(readFile(out), expected);
    qel::vkpr::audio::WaveFormat f;
    QCOMPARE(f.read(out), 0);
    QCOMPARE(f.sampleRate, 44100u);
    QCOMPARE(int(f.channels), 2);
    QCOMPARE(int(f.bitsPerSample), 16);
    // An existing file is never replaced.
    const Run again = cli({"wav-convert", in, out});
    QCOMPARE(again.exitCode, 1);
}

void TestCardCli::usageMistakes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // Exit 2 for usage mistakes, 1 for a card folder without MUSICDAT.
    QTest::newRow("bad quality") << QStringList{"--quality", "best", "wav-convert", "a.wav", "b.wav"} << 2;
    QTest::newRow("no MUSICDAT") << QStringList{"card-list", "/"} << 1;
    QTest::newRow("entry out of range") << QStringList{"card-delete", "SD", "9"} << 2;
    QTest::newRow("export into a missing folder") << QStringList{"card-export", "SD", "1", "/nonexistent"} << 2;
    QTest::newRow("import without files") << QStringList{"card-import", "SD"} << 2;
}

void TestCardCli::usageMistakes()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // "SD" stands for the test's card folder, which is known only at run time.
    args.replaceInStrings(QRegularExpression("^SD$"), sd());
    const Run run = cli(args);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    // Every mistake is explained on stderr.
    QVERIFY(!run.err.isEmpty());
}

void TestCardCli::hostileNameIsNeverAPath()
{
    // An entry whose name climbs out of the card, and a file where it would land.
    const QString victim = QDir::cleanPath(musicdat() + "/../../vi.ctm");
    // musicdat() is card/media/SD/MUSICDAT, so two levels up lands on card/media/vi.ctm.
    QVERIFY(victim.startsWith(card->path()));
    writeFile(victim, "not the card's");
    {
        CardAudioControlFile c{QDir(musicdat())};
        QCOMPARE(c.load(), 0);
        CardAudioControlFile::Entry e;
        // Eight characters, the whole name field, so the catalogue saves it.
        e.name = "../../vi";
        e.suffix = "ctm";
        e.kind = CardAudioControlFile::PlayOnly44100;
        e.displayName = "vi";
        c.append(e);
        QCOMPARE(c.save(), 0);
    }
    // The catalogue with the hostile entry in it, compared again after the runs.
    const QByteArray catalogue = readFile(musicdat() + "/ORVENWAV.DIR");
    const Run list = cli({"card-list", sd()});
    QCOMPARE(list.exitCode, 0);
    // The name is shown as a placeholder, never as the path it spells.
    QVERIFY2(list.out.contains("(unreadable name)") && !list.out.contains("../"), qPrintable(list.out));
    // Entry 2 is the hostile one: both delete and export refuse it with exit 1.
    const Run del = cli({"card-delete", sd(), "2"});
    QCOMPARE(del.exitCode, 1);
    const Run exported = cli({"card-export", sd(), "2", pc->path()});
    QCOMPARE(exported.exitCode, 1);
    // The victim keeps its content and is not made read-only, the catalogue is unchanged, and
    // nothing lands in the PC folder.
    QCOMPARE(readFile(victim), QByteArray("not the card's"));
    QVERIFY(!qel::vkpr::audio::CardFileAttributes::read(victim).readOnly);
    QCOMPARE(readFile(musicdat() + "/ORVENWAV.DIR"), catalogue);
    QCOMPARE(namesIn(pc->path()), QStringList());
}

void TestCardCli::unwritableCatalogueLosesNothing()
{
    const QString loop = writeFile(pc->filePath("loop.wav"), wav(Fmt{1, 2, 44100, 16}, samples(tone(4410, 2, 9000), 2)));
    // After the import the card has the recording and one play-only file, entry 2.
    QCOMPARE(cli({"card-import", sd(), loop}).exitCode, 0);
    const QStringList files = cardFiles();
    QCOMPARE(files.size(), 1);
    const QString cardFile = musicdat() + "/" + files.first();
    const QByteArray audio = readFile(cardFile);
    const QString catalogue = musicdat() + "/ORVENWAV.DIR";
    const QByteArray listed = readFile(catalogue);
    // An immutable catalogue makes every write to it fail; where the flag cannot be set, the test
    // is skipped.
    if (!setImmutable(catalogue, true))
        QSKIP("this file system has no immutable flag");
    const Run del = cli({"card-delete", sd(), "2"});
    // Cleared before any check, so a failed check does not leave a file that the temporary folder
    // cannot delete.
    QVERIFY(setImmutable(catalogue, false));
    QCOMPARE(del.exitCode, 1);
    // The delete gives up before it touches the card file: the same catalogue, the same audio,
    // still read-only.
    QVERIFY2(del.err.contains("nothing deleted"), qPrintable(del.err));
    QCOMPARE(readFile(catalogue), listed);
    QCOMPARE(readFile(cardFile), audio);
    QVERIFY(qel::vkpr::audio::CardFileAttributes::read(cardFile).readOnly);
}

void TestCardCli::killedWriteLeavesNoPartialFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("wav-convert") << "wav-convert";
    QTest::newRow("card-import") << "card-import";
    QTest::newRow("card-export") << "card-export";
}

void TestCardCli::killedWriteLeavesNoPartialFile()
{
    QFETCH(QString, kind);
    // Large enough that its last copy takes a while: 20 s of card audio.
    const QString in = writeFile(pc->filePath("big.wav"), wav(Fmt{1, 2, 44100, 16}, samples(tone(44100 * 20, 2, 9000), 2)));
    const QString out = pc->filePath("out");
    QVERIFY(QDir().mkdir(out));
    // An import writes into the card folder, the other commands into out.
    const QString watched = kind == "card-import" ? musicdat() : out;
    QStringList args;
    if (kind == "wav-convert") {
        args = QStringList{"wav-convert", in, out + "/big.wav"};
    } else if (kind == "card-import") {
        args = QStringList{"card-import", sd(), in};
    } else {
        // The recording of entry 1, as long.
        QVERIFY(QFile::remove(musicdat() + "/REC00001.WAV") && QFile::copy(in, musicdat() + "/REC00001.WAV"));
        // Entry 1's recording is now the 20 s file, so the export has that much to copy.
        args = QStringList{"card-export", sd(), "1", out};
    }
    const QStringList before = namesIn(watched);
    const QByteArray catalogue = readFile(musicdat() + "/ORVENWAV.DIR");
    auto p = startCli(args);
    QVERIFY(p->waitForStarted());
    // Killed the moment its output starts to appear in the folder.
    while (p->state() == QProcess::Running && namesIn(watched) == before)
        QThread::usleep(100);
    ::kill(pid_t(p->processId()), SIGKILL);
    // SIGKILL cannot be caught, so what is on disk now is what a crash would leave.
    QVERIFY(p->waitForFinished(20000));

    // Under a final name there is the whole file or nothing; the catalogue is the old one or lists it.
    for (const QString &name : namesIn(watched)) {
        // Old names and temporary names are allowed; any other name must hold a complete file.
        if (before.contains(name) || qel::vkpr::file::NewFile::isTemporaryName(name))
            continue;
        qel::vkpr::audio::WaveFormat f;
        QCOMPARE(f.read(watched + "/" + name), 0);
        // Complete means the size the header promises: 44 + 44100 × 20 × 4 = 44 + 3,528,000 bytes.
        QCOMPARE(QFileInfo(watched + "/" + name).size(), qint64(44 + f.dataSize));
        QCOMPARE(f.dataSize, 44100u * 20 * 4);
    }
    // A changed catalogue must load and list only the new entry beside the recording.
    if (kind == "card-import" && readFile(musicdat() + "/ORVENWAV.DIR") != catalogue) {
        CardAudioControlFile c{QDir(musicdat())};
        QCOMPARE(c.load(), 0);
        QCOMPARE(c.count(true), 1);
    }
    // What the killed run left (a temporary file, its private folder) goes with the next run.
    const QString small = writeFile(pc->filePath("small.wav"), wav(Fmt{1, 2, 44100, 16}, samples(tone(100, 2, 100), 2)));
    QCOMPARE(cli({"card-import", sd(), small}).exitCode, 0);
    for (const QString &name : namesIn(musicdat()))
        QVERIFY2(!qel::vkpr::file::NewFile::isTemporaryName(name), qPrintable(name));
}

void TestCardCli::signalStopsTheWork_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("wav-convert, Ctrl-C") << "wav-convert" << int(SIGINT);
    QTest::newRow("card-import, SIGTERM") << "card-import" << int(SIGTERM);
    QTest::newRow("card-export, Ctrl-C") << "card-export" << int(SIGINT);
}

void TestCardCli::signalStopsTheWork()
{
    QFETCH(QString, kind);
    QFETCH(int, signalNumber);
    // 30 s at 48 kHz, so the conversion is still running when the signal comes.
    const QString in = longInput(30);
    QStringList args;
    if (kind == "wav-convert") {
        args = QStringList{"wav-convert", in, pc->filePath("out.wav")};
    } else if (kind == "card-import") {
        // The same file twice, so the import takes longer.
        args = QStringList{"card-import", sd(), in, in};
    } else {
        // A long recording at 48 kHz, listed as entry 2.
        QVERIFY(QFile::copy(in, musicdat() + "/REC00002.WAV"));
        CardAudioControlFile c{QDir(musicdat())};
        QCOMPARE(c.load(), 0);
        // Entry 0's fields are reused; the export converts the 48 kHz content of the copied file.
        CardAudioControlFile::Entry rec = *c.recPlayEntry(0);
        rec.name = "REC00002";
        rec.displayName = "Take 2";
        c.append(rec);
        QCOMPARE(c.save(), 0);
        // Entry 2 is the new recording, after REC00001.
        args = QStringList{"card-export", sd(), "2", pc->path()};
    }
    const QStringList pcBefore = namesIn(pc->path());
    const QStringList cardBefore = namesIn(musicdat());
    const QByteArray catalogue = readFile(musicdat() + "/ORVENWAV.DIR");
    auto p = startCli(args);
    QVERIFY(p->waitForStarted());
    // The signal comes while the conversion runs: an intermediate file exists.
    QTRY_VERIFY_WITH_TIMEOUT(p->state() != QProcess::Running || [&] {
        QDirIterator it(scratchParent(), QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext();
    }(), 20000);
    // The wait above ends when any file appears under TMPDIR, in subfolders too, or when the tool
    // exits within 20 s; an exit fails here.
    QVERIFY2(p->state() == QProcess::Running, "the run ended before it could be interrupted");
    ::kill(pid_t(p->processId()), signalNumber);
    QVERIFY(p->waitForFinished(20000));
    // A normal exit with 128 + signal (130 for SIGINT, 143 for SIGTERM): the tool handled the
    // signal and ended itself rather than dying from it.
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromLocal8Bit(p->readAllStandardError());
    QVERIFY2(p->exitCode() == 128 + signalNumber, qPrintable(err));
    // The outcome's own sentence, and nothing printed as done.
    QVERIFY2(err.trimmed().endsWith("cancelled") && err.trimmed().count('\n') == 0, qPrintable(err));
    // Nothing on stdout, so no result is reported.
    QVERIFY(p->readAllStandardOutput().isEmpty());
    // The card and the output folder as they were.
    QCOMPARE(namesIn(pc->path()), pcBefore);
    QCOMPARE(namesIn(musicdat()), cardBefore);
    QCOMPARE(readFile(musicdat() + "/ORVENWAV.DIR"), catalogue);
}

void TestCardCli::signalAfterTheWorkKeepsItsOutcome()
{
    // 5 s of input, short enough that the signal may arrive after the work is done.
    const QString in = longInput(5);
    const QString out = pc->filePath("out.wav");
    auto p = startCli({"wav-convert", in, out});
    QVERIFY(p->waitForStarted());
    // The signal as soon as the output has its name: the work is done, or its cancel undoes it.
    while (p->state() == QProcess::Running && !QFileInfo::exists(out))
        QThread::usleep(100);
    // If the tool has already finished, no signal is sent and the success branch must hold.
    if (p->state() == QProcess::Running)
        ::kill(pid_t(p->processId()), SIGINT);
    QVERIFY(p->waitForFinished(20000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromLocal8Bit(p->readAllStandardError());
    // Either the work completed, with a readable output and something on stdout, or the cancel
    // removed the output.
    if (p->exitCode() == 0) {
        qel::vkpr::audio::WaveFormat f;
        QCOMPARE(f.read(out), 0);
        QVERIFY(!p->readAllStandardOutput().isEmpty());
    } else {
        QVERIFY2(p->exitCode() == 128 + SIGINT, qPrintable(err));
        QVERIFY2(!QFileInfo::exists(out), "exit 130 with the work done");
    }
}

void TestCardCli::fullOrReadOnlyTarget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readOnly");
    // Six rows: each command against a full target and a read-only target.
    for (const char *kind : {"wav-convert", "card-import", "card-export"}) {
        QTest::newRow(qPrintable(QString(kind) + ", full")) << kind << false;
        QTest::newRow(qPrintable(QString(kind) + ", read-only")) << kind << true;
    }
}

void TestCardCli::fullOrReadOnlyTarget()
{
    QFETCH(QString, kind);
    QFETCH(bool, readOnly);
    // 3 s at 48 kHz; even at 44.1 kHz the output needs 529,200 data bytes.
    const QString in = longInput(3);
    // The folder written to: the card itself for an import, a PC folder otherwise.
    const QString target = kind == "card-import" ? musicdat() : pc->filePath("out");
    QVERIFY(QDir().mkpath(target));
    // A 1 MB tmpfs is mounted over the target; where mounting is not allowed, the test is skipped.
    Mount mount(target, "1m");
    if (!mount.isMounted())
        QSKIP("cannot mount a tmpfs here");
    // The mount hides what was in MUSICDAT, so the card is rebuilt on it.
    if (kind == "card-import") {
        // The card as init() made it, now on the small file system.
        writeFile(target + "/REC00001.WAV", wav(Fmt{1, 2, 44100, 16}, samples(tone(4410, 2, 5000), 2)));
        CardAudioControlFile c{QDir(target)};
        CardAudioControlFile::Entry e;
        e.name = "REC00001";
        e.suffix = "WAV";
        e.kind = CardAudioControlFile::RecPlay;
        e.dataSize = 4410 * 4;
        e.displayName = "Take 1";
        c.append(e);
        QCOMPARE(c.save(), 0);
    }
    if (!readOnly) {
        // All but a few kilobytes taken.
        QFile filler(target + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // 4 KiB blocks until a write or a flush fails, which leaves the file system full.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
    } else {
        // The mount becomes read-only instead, with nothing filled.
        QVERIFY(mount.makeReadOnly());
    }
    // Taken after the filler, so the filler does not count as new.
    const QStringList before = namesIn(target);
    const QByteArray catalogue = readFile(musicdat() + "/ORVENWAV.DIR");
    QStringList args;
    if (kind == "wav-convert") {
        args = QStringList{"wav-convert", in, target + "/out.wav"};
    } else if (kind == "card-import") {
        args = QStringList{"card-import", sd(), in};
    } else {
        // A recording listed as entry 1 of the (normal) card; exported into the small folder.
        QVERIFY(QFile::remove(musicdat() + "/REC00001.WAV") && QFile::copy(in, musicdat() + "/REC00001.WAV"));
        // Here the card stays on the normal file system; only the export target is small.
        args = QStringList{"card-export", sd(), "1", target};
    }
    const Run r = cli(args);
    // Every case fails the same way: exit 1 and a write error on stderr.
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains("File Write Error"));
    // Nothing new: no file under a final name, no temporary file, the catalogue as it was.
    QCOMPARE(namesIn(target), before);
    QCOMPARE(readFile(musicdat() + "/ORVENWAV.DIR"), catalogue);
}

QTEST_GUILESS_MAIN(TestCardCli)
#include "tst_cardcli.moc"
