// The audio commands end to end on a card folder: import with every conversion, the catalogue
// update, refusals that leave the card as it was, cancel, slot replacement, export and plain copy.
#include "audio/CardAudioControlFile.h"
#include "audio/CardFileAttributes.h"
#include "audio/WaveFormat.h"
#include "comm/CommandErrorCode.h"
#include "comm/FileCopyCommand.h"
#include "comm/FileCopyCommandResult.h"
#include "comm/RecordedAudioExportCommand.h"
#include "comm/WaveFileCopyToSdCommand.h"

#include "audio_helper.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace qel::vkpr;
using namespace audiotest;
using comm::CommandErrorCode;
using file::CardAudioControlFile;

namespace {

// Each channel gets the same value; `period` is frames per cycle, so the default 50 at 44100 Hz is
// 882 Hz. The cast truncates toward zero.
std::vector<qint64> tone(int frames, int channels, double amplitude, int period = 50)
{
    std::vector<qint64> v;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v.push_back(qint64(amplitude * std::sin(2 * M_PI * i / period)));
    return v;
}

// execute() must emit finished before it returns: the spy is read right after it, and a missing or
// repeated signal aborts the run. The result travels as the signal's QVariant argument.
comm::FileCopyCommandResult runCommand(comm::FileCopyCommand &command)
{
    QSignalSpy finished(&command, qOverload<QVariant>(&comm::AbstractCommand::finished));
    command.execute();
    if (finished.size() != 1)
        qFatal("no finished signal");
    return finished.at(0).at(0).value<comm::FileCopyCommandResult>();
}

}

// init() gives each test a fresh card and PC folder; the fake home lasts for the whole run.
class TestAudioCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void importConvertsAndRegisters();
    void importOfCardFormatKeepsTheData();
    void refusalsLeaveTheCardAsItWas_data();
    void refusalsLeaveTheCardAsItWas();
    void cancelDuringRateConversion();
    void deleteDuringImportStaysDeleted();
    void replacingASlotDeletesItsFile();
    void exportNormalisesAndDropsTrailingChunks();
    void plainCopyGetsAFreeName();

private:
    QString musicdat() const { return QDir(card->path()).filePath("MUSICDAT"); }
    QByteArray catalogueBytes() const { return readFile(musicdat() + "/ORVENWAV.DIR"); }
    QStringList cardFiles() const { return QDir(musicdat()).entryList({"*.WV7"}, QDir::Files | QDir::Hidden); }
    QTemporaryDir home;
    // Held by pointer so init() can put in new folders, which deletes the previous test's folders.
    std::unique_ptr<QTemporaryDir> card, pc;
};

void TestAudioCommands::initTestCase()
{
    // A replaced card file goes to the trash: this test's own.
    qputenv("HOME", QFile::encodeName(home.path()));
    // Set before any command runs, so every trash lookup in this process sees the test's folders.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
}

void TestAudioCommands::init()
{
    card = std::make_unique<QTemporaryDir>();
    pc = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(card->path()).mkdir("MUSICDAT"));
    // A card as the keyboard leaves it: one recording and an empty play-only list.
    const QByteArray recording = wav(Fmt{1, 2, 44100, 16}, samples(tone(4410, 2, 8000), 2));
    writeFile(musicdat() + "/REC00001.WAV", recording);
    CardAudioControlFile c{QDir(musicdat())};
    CardAudioControlFile::Entry rec;
    rec.name = "REC00001";
    rec.suffix = "WAV";
    rec.kind = CardAudioControlFile::RecPlay;
    // 17640 bytes: 4410 frames × 2 channels × 2 bytes.
    rec.dataSize = 4410 * 4;
    rec.displayName = "Take 1";
    c.append(rec);
    QCOMPARE(c.save(), 0);
}

void TestAudioCommands::importConvertsAndRegisters()
{
    // One second of 48 kHz 24-bit mono at about 36% of full scale (3e6 of 8388607), so rate, depth
    // and channel count all need converting.
    const QString source = writeFile(pc->filePath("Warm Pad.wav"), wav(Fmt{1, 1, 48000, 24}, samples(tone(48000, 1, 3e6), 3)));
    comm::WaveFileCopyToSdCommand command(source, QDir(musicdat()));
    QSignalSpy progress(&command, &comm::WaveFileCopyToSdCommand::progress2);
    const auto result = runCommand(command);
    QCOMPARE(result.result, CommandErrorCode::NoError);
    // Card names are an underscore, seven upper-case hex digits and .WV7.
    QVERIFY(QRegularExpression("^_[0-9A-F]{7}\\.WV7$").match(command.cardFileName()).hasMatch());
    QCOMPARE(result.target, QDir(musicdat()).filePath(command.cardFileName()));
    QCOMPARE(cardFiles(), QStringList{command.cardFileName()});
    // The new card file is left read-only.
    QVERIFY(audio::CardFileAttributes::read(result.target).readOnly);

    audio::WaveFormat f;
    QCOMPARE(f.read(result.target), 0);
    QCOMPARE(f.sampleRate, 44100u);
    QCOMPARE(int(f.channels), 2);
    QCOMPARE(int(f.bitsPerSample), 16);
    QCOMPARE(int(f.dataOffset), 44);
    // Rate conversion may round the length: 48000 frames at 48 kHz become 44100 frames, give or
    // take one.
    QVERIFY(std::abs(int(f.frames()) - 44100) <= 1);
    // sox reads the file separately from WaveFormat; without sox these checks are skipped.
    if (hasSox()) {
        const SoxInfo sox = soxInfo(result.target);
        QCOMPARE(sox.rate, 44100);
        QCOMPARE(sox.channels, 2);
        QCOMPARE(sox.bits, 16);
    }

    CardAudioControlFile c{QDir(musicdat())};
    QCOMPARE(c.load(), 0);
    // One rec-play entry (the recording from init) and one new play-only entry.
    QCOMPARE(c.count(false), 1);
    QCOMPARE(c.count(true), 1);
    const CardAudioControlFile::Entry *e = c.playOnlyEntry(0);
    QCOMPARE(e->fileName(), command.cardFileName());
    // The source's base name, padded with spaces to 12 characters.
    QCOMPARE(e->displayName, QStringLiteral("Warm Pad    "));
    QCOMPARE(e->kind, int(CardAudioControlFile::PlayOnly44100));
    QCOMPARE(e->dataSize, qint32(f.dataSize));
    // Whole seconds, truncated: 44100 frames give 1.
    QCOMPARE(e->seconds, qint32(f.frames() / 44100));

    QVERIFY(!progress.isEmpty());
    int last = -1;
    // Progress never goes down and ends at exactly 100.
    for (const auto &args : progress) {
        QVERIFY(args.at(0).toInt() >= last);
        last = args.at(0).toInt();
    }
    QCOMPARE(last, 100);
}

void TestAudioCommands::importOfCardFormatKeepsTheData()
{
    // Already 44.1 kHz 16-bit stereo, but with a LIST chunk before fmt, a 2-byte extension size
    // inside fmt and an id3 chunk after the data.
    const QByteArray pcm = samples(tone(10000, 2, 12000, 37), 2);
    const QString source = writeFile(pc->filePath("loop.wav"),
                                     riff({chunk("LIST", "INFOIART" + le32(2) + "me"),
                                           chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 16}, le16(0))), chunk("data", pcm),
                                           chunk("id3 ", "trailing tag")}));
    comm::WaveFileCopyToSdCommand command(source, QDir(musicdat()));
    const auto result = runCommand(command);
    QCOMPARE(result.result, CommandErrorCode::NoError);
    // No conversion: the card file is a 44-byte canonical header and the unchanged samples, with
    // every extra chunk and the fmt extension gone.
    QCOMPARE(readFile(result.target), audio::WaveFormat::canonicalHeader(pcm.size(), 44100, 16, 2) + pcm);
}

void TestAudioCommands::refusalsLeaveTheCardAsItWas_data()
{
    // Each row names how the source or the card is spoiled, and the error code the import must
    // return.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("error");
    QTest::newRow("broken header") << "broken" << int(CommandErrorCode::FileFormatError);
    QTest::newRow("no audio") << "empty" << int(CommandErrorCode::FileFormatError);
    QTest::newRow("100 minutes") << "long" << int(CommandErrorCode::FileFormatError);
    QTest::newRow("12-bit") << "12bit" << int(CommandErrorCode::FileFormatError);
    QTest::newRow("missing source") << "missing" << int(CommandErrorCode::FileReadError);
    QTest::newRow("999 entries") << "full" << int(CommandErrorCode::FileWriteError);
    QTest::newRow("no catalogue") << "nocatalogue" << int(CommandErrorCode::FileReadError);
    QTest::newRow("broken catalogue") << "badcatalogue" << int(CommandErrorCode::FileFormatError);
}

void TestAudioCommands::refusalsLeaveTheCardAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(int, error);
    QString source = pc->filePath("in.wav");
    const QByteArray good = wav(Fmt{1, 1, 22050, 16}, samples(tone(1000, 1, 1000), 2));
    // "broken" cuts the file at 30 bytes, inside the fmt chunk that needs bytes 12 to 36; "empty"
    // has a data chunk of size 0; "12bit" declares 12 bits with a 2-byte block align; "missing"
    // points at a file never written.
    if (kind == "broken")
        writeFile(source, good.left(30));
    else if (kind == "empty")
        writeFile(source, wav(Fmt{1, 1, 22050, 16}, {}));
    else if (kind == "12bit")
        writeFile(source, wav(Fmt{1, 1, 22050, 12}, samples({1, 2}, 2)));
    else if (kind == "missing")
        source = pc->filePath("none.wav");
    else
        writeFile(source, good);
    if (kind == "long") {
        // 6000 s of 8 kHz 8-bit mono, as a sparse file.
        const qint64 size = 6000LL * 8000;
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 6000 × 8000 = 48,000,000 data bytes; only the header is written, and resize() supplies
        // the rest.
        f.write(audio::WaveFormat::canonicalHeader(quint32(size), 8000, 8, 1));
        QVERIFY(f.resize(44 + size));
    }
    if (kind == "full") {
        CardAudioControlFile c{QDir(musicdat())};
        QCOMPARE(c.load(), 0);
        CardAudioControlFile::Entry e = *c.recPlayEntry(0);
        // Copies of the recording's entry until the catalogue holds 999 entries, leaving no room
        // for one more.
        while (c.entries().size() < 999)
            c.append(e);
        QCOMPARE(c.save(), 0);
    }
    if (kind == "nocatalogue") {
        // A saved catalogue is read-only, so it is made writable before it is removed or
        // overwritten.
        audio::CardFileAttributes::makeWritable(musicdat() + "/ORVENWAV.DIR");
        QVERIFY(QFile::remove(musicdat() + "/ORVENWAV.DIR"));
    }
    if (kind == "badcatalogue") {
        audio::CardFileAttributes::makeWritable(musicdat() + "/ORVENWAV.DIR");
        // 33 bytes is not a whole number of 32-byte records.
        writeFile(musicdat() + "/ORVENWAV.DIR", QByteArray(33, '\0'));
    }
    const QByteArray before = catalogueBytes();
    comm::WaveFileCopyToSdCommand command(source, QDir(musicdat()));
    QCOMPARE(int(runCommand(command).result), error);
    // Nothing changed: the same catalogue bytes, no .WV7 file, and only the recording and the
    // catalogue in the folder, or the recording alone when the catalogue was removed.
    QCOMPARE(catalogueBytes(), before);
    QCOMPARE(cardFiles(), QStringList());
    QCOMPARE(QDir(musicdat()).entryList(QDir::Files | QDir::Hidden).size(), kind == "nocatalogue" ? 1 : 2);
}

void TestAudioCommands::cancelDuringRateConversion()
{
    // 400000 frames at 48 kHz, over 8 s, so progress passes 40 well before the conversion ends.
    const QString source = writeFile(pc->filePath("long.wav"), wav(Fmt{1, 2, 48000, 16}, samples(tone(400000, 2, 9000), 2)));
    const QByteArray before = catalogueBytes();
    comm::WaveFileCopyToSdCommand command(source, QDir(musicdat()));
    // The cancel is requested from inside the command's own progress signal, so it arrives while
    // the command runs; every later value above 40 requests it again.
    connect(&command, &comm::WaveFileCopyToSdCommand::progress2, this, [&](int value) {
        if (value > 40)
            command.cancel();
    });
    QCOMPARE(runCommand(command).result, CommandErrorCode::Cancelled);
    QCOMPARE(catalogueBytes(), before);
    QCOMPARE(cardFiles(), QStringList());
}

void TestAudioCommands::deleteDuringImportStaysDeleted()
{
    // A play-only file on the card that another writer deletes while a long import converts.
    writeFile(musicdat() + "/_OLD0001.WV7", wav(Fmt{1, 2, 44100, 16}, samples({1, 2}, 2)));
    {
        CardAudioControlFile c{QDir(musicdat())};
        QCOMPARE(c.load(), 0);
        // Starts from the recording's entry to reuse its sizes, then turns it into a play-only
        // entry for the extra file.
        CardAudioControlFile::Entry old = *c.recPlayEntry(0);
        old.name = "_OLD0001";
        old.suffix = "WV7";
        old.kind = CardAudioControlFile::PlayOnly44100;
        old.displayName = "Old";
        c.append(old);
        QCOMPARE(c.save(), 0);
    }
    // 200000 frames at 48 kHz, about 4 s to convert.
    const QString source = writeFile(pc->filePath("new.wav"), wav(Fmt{1, 2, 48000, 16}, samples(tone(200000, 2, 9000), 2)));
    comm::WaveFileCopyToSdCommand command(source, QDir(musicdat()));
    bool deleted = false;
    connect(&command, &comm::WaveFileCopyToSdCommand::progress2, this, [&](int value) {
        // Runs once, on the first progress value of 40 or more.
        if (value < 40 || deleted)
            return;
        deleted = true;
        CardAudioControlFile c{QDir(musicdat())};
        QCOMPARE(c.load(), 0);
        // Play-only entry 0 is _OLD0001: its entry goes first, then its file.
        QVERIFY(c.removePlayOnly(0));
        QCOMPARE(c.save(), 0);
        audio::CardFileAttributes::makeWritable(musicdat() + "/_OLD0001.WV7");
        QVERIFY(QFile::remove(musicdat() + "/_OLD0001.WV7"));
    });
    QCOMPARE(runCommand(command).result, CommandErrorCode::NoError);
    QVERIFY(deleted);
    // At the end the old entry stays gone: one play-only entry for the new file, beside the
    // recording.
    CardAudioControlFile c{QDir(musicdat())};
    QCOMPARE(c.load(), 0);
    QCOMPARE(c.count(true), 1);
    QCOMPARE(c.playOnlyEntry(0)->fileName(), command.cardFileName());
    QCOMPARE(c.count(false), 1);
}

void TestAudioCommands::replacingASlotDeletesItsFile()
{
    const QString a = writeFile(pc->filePath("A.wav"), wav(Fmt{1, 2, 44100, 16}, samples(tone(100, 2, 100), 2)));
    const QString b = writeFile(pc->filePath("B.wav"), wav(Fmt{1, 2, 44100, 16}, samples(tone(200, 2, 100), 2)));
    comm::WaveFileCopyToSdCommand first(a, QDir(musicdat()));
    QCOMPARE(runCommand(first).result, CommandErrorCode::NoError);
    // The third argument 0 aims the import at play-only slot 0, which holds A's file; afterwards
    // only B's file is on the card, and the catalogue still has one play-only entry.
    comm::WaveFileCopyToSdCommand second(b, QDir(musicdat()), 0);
    QCOMPARE(runCommand(second).result, CommandErrorCode::NoError);
    QCOMPARE(cardFiles(), QStringList{second.cardFileName()});
    CardAudioControlFile c{QDir(musicdat())};
    QCOMPARE(c.load(), 0);
    QCOMPARE(c.count(true), 1);
    QCOMPARE(c.playOnlyEntry(0)->displayName.trimmed(), QStringLiteral("B"));
}

void TestAudioCommands::exportNormalisesAndDropsTrailingChunks()
{
    // A recording at 44.1 kHz with a quarter-scale peak and a chunk after its data.
    const QByteArray pcm = samples({8191, -4000, 100, -8191}, 2);
    const QString rec = writeFile(musicdat() + "/REC00002.WAV",
                                  riff({chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 16})), chunk("data", pcm),
                                        chunk("LIST", "INFOtrailing")}));
    // A file already has the name the display name would give, so the export must pick another.
    writeFile(pc->filePath("Take 1.WAV"), "already here");
    comm::RecordedAudioExportCommand command(rec, QDir(pc->path()), QStringLiteral("Take 1"));
    const auto result = runCommand(command);
    QCOMPARE(result.result, CommandErrorCode::NoError);
    QVERIFY(result.target.startsWith(pc->path()));
    QVERIFY(result.target != pc->filePath("Take 1.WAV"));
    QVERIFY(result.target.endsWith(".WAV"));
    const QByteArray out = readFile(result.target);
    // 44 header bytes plus the 8 sample bytes: the LIST chunk after the data is not copied.
    QCOMPARE(out.size(), 44 + pcm.size());
    const std::vector<qint64> got = readSamples(result.target, 2);
    // Each sample × 3.5 with the fraction dropped toward zero: 8191 → 28668.5 → 28668, −4000 →
    // −14000, 100 → 350, −8191 → −28668.
    QCOMPARE(QList<qint64>(got.begin(), got.end()), (QList<qint64>{28668, -14000, 350, -28668}));
}

void TestAudioCommands::plainCopyGetsAFreeName()
{
    // A card file to copy, and a PC file already named Loop.wav whose content must survive.
    const QString cardFile = writeFile(musicdat() + "/_1234567.WV7", wav(Fmt{1, 2, 44100, 16}, samples({1, 2}, 2)));
    writeFile(pc->filePath("Loop.wav"), "mine");
    // Spaces around the requested name; whatever name results, the existing Loop.wav is left alone
    // and the copy matches the card file byte for byte.
    comm::FileCopyCommand command(cardFile, QDir(pc->path()), QStringLiteral(" Loop "), QStringLiteral(".wav"));
    QSignalSpy bytes(&command, &comm::AbstractCommand::progress);
    const auto result = runCommand(command);
    QCOMPARE(result.result, CommandErrorCode::NoError);
    QCOMPARE(readFile(pc->filePath("Loop.wav")), QByteArray("mine"));
    QCOMPARE(readFile(result.target), readFile(cardFile));
    QVERIFY(!bytes.isEmpty());
    // Progress counts bytes: the last value is the whole file size.
    QCOMPARE(bytes.last().at(0).toInt(), int(readFile(cardFile).size()));

    // A cancel that arrives before the run leaves nothing behind.
    comm::FileCopyCommand cancelled(cardFile, QDir(pc->path()), QStringLiteral("Other"), QStringLiteral(".wav"));
    cancelled.cancel();
    QCOMPARE(runCommand(cancelled).result, CommandErrorCode::Cancelled);
    QVERIFY(!QFile::exists(pc->filePath("Other.wav")));
}

QTEST_GUILESS_MAIN(TestAudioCommands)
#include "tst_audiocommands.moc"
