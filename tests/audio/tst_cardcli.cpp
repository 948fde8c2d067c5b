// vaultkeeper-cli wav-convert and card-*: a card folder driven from the shell, checked with sox.
#include "audio/CardAudioControlFile.h"
#include "audio/WaveFormat.h"

#include "audio_helper.h"

#include "common/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace audiotest;
using qel::vkpr::file::CardAudioControlFile;

namespace {

using Run = testsupport::CliRun;

Run cli(const QStringList &args)
{
    return testsupport::runCli(args);
}

std::vector<qint64> tone(int frames, int channels, double amplitude)
{
    std::vector<qint64> v;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v.push_back(qint64(amplitude * std::sin(i * 0.05)));
    return v;
}

}

class TestCardCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void importListExportDelete();
    void wavConvert_data();
    void wavConvert();
    void usageMistakes_data();
    void usageMistakes();

private:
    QString sd() const { return card->path(); }
    std::unique_ptr<QTemporaryDir> card, pc;
};

void TestCardCli::init()
{
    card = std::make_unique<QTemporaryDir>();
    pc = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(sd()).mkdir("MUSICDAT"));
    const QString folder = sd() + "/MUSICDAT";
    writeFile(folder + "/REC00001.WAV", wav(Fmt{1, 2, 44100, 16}, samples(tone(44100, 2, 5000), 2)));
    CardAudioControlFile c{QDir(folder)};
    CardAudioControlFile::Entry rec;
    rec.name = "REC00001";
    rec.suffix = "WAV";
    rec.kind = CardAudioControlFile::RecPlay;
    rec.dataSize = 44100 * 4;
    rec.seconds = 1;
    rec.displayName = "Take 1";
    c.append(rec);
    QCOMPARE(c.save(), 0);
}

void TestCardCli::importListExportDelete()
{
    const QString voice = writeFile(pc->filePath("voice.wav"), wav(Fmt{1, 1, 48000, 24}, samples(tone(96000, 1, 4e6), 3)));
    const QString loop = writeFile(pc->filePath("loop.wav"), wav(Fmt{1, 2, 44100, 16}, samples(tone(4410, 2, 9000), 2)));
    const Run import = cli({"--quality", "high", "card-import", sd(), voice, loop});
    QVERIFY2(import.exitCode == 0, qPrintable(import.err));

    const Run list = cli({"--json", "card-list", sd()});
    QCOMPARE(list.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(list.out.toUtf8()).object();
    const QJsonArray playOnly = json.value("playOnly").toArray();
    QCOMPARE(json.value("recPlay").toArray().size(), 1);
    QCOMPARE(playOnly.size(), 2);
    QCOMPARE(playOnly.at(0).toObject().value("name").toString(), QStringLiteral("voice"));
    QCOMPARE(playOnly.at(0).toObject().value("number").toInt(), 2);
    QCOMPARE(playOnly.at(0).toObject().value("seconds").toInt(), 2);
    const QString cardFile = sd() + "/MUSICDAT/" + playOnly.at(0).toObject().value("file").toString();
    if (hasSox()) {
        const SoxInfo info = soxInfo(cardFile);
        QCOMPARE(info.rate, 44100);
        QCOMPARE(info.bits, 16);
        QCOMPARE(info.channels, 2);
        QVERIFY(std::abs(info.frames - 88200) <= 1);
    }
    QVERIFY(cli({"card-list", sd()}).out.contains("voice"));

    // The recording (entry 1) comes out normalised, a play-only file (entry 3) as it is on the card.
    const Run exportRec = cli({"card-export", sd(), "1", pc->path()});
    QVERIFY2(exportRec.exitCode == 0, qPrintable(exportRec.err));
    QCOMPARE(exportRec.out.trimmed(), pc->filePath("Take 1.WAV"));
    qel::vkpr::audio::WaveFormat exported;
    QCOMPARE(exported.read(pc->filePath("Take 1.WAV")), 0);
    QCOMPARE(exported.dataSize, 44100u * 4);
    const Run exportPlay = cli({"card-export", sd(), "3", pc->path()});
    QVERIFY2(exportPlay.exitCode == 0, qPrintable(exportPlay.err));
    QCOMPARE(readFile(exportPlay.out.trimmed()), readFile(sd() + "/MUSICDAT/" + playOnly.at(1).toObject().value("file").toString()));

    QCOMPARE(cli({"card-delete", sd(), "1"}).exitCode, 1); // a recording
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
    const QByteArray pcm = samples(tone(500, 2, 3000), 2);
    QTest::newRow("card format: canonical copy")
        << riff({chunk("LIST", "INFOab"), chunk("fmt ", fmtContent(Fmt{1, 2, 44100, 16})), chunk("data", pcm)}) << 0
        << qel::vkpr::audio::WaveFormat::canonicalHeader(pcm.size(), 44100, 16, 2) + pcm;
    QTest::newRow("8-bit mono 22050") << wav(Fmt{1, 1, 22050, 8}, samples(std::vector<qint64>(2205, 140), 1)) << 0 << QByteArray();
    QTest::newRow("broken") << wav(Fmt{1, 2, 44100, 16}, pcm).left(50) << 1 << QByteArray();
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
    args.replaceInStrings(QRegularExpression("^SD$"), sd());
    const Run run = cli(args);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY(!run.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestCardCli)
#include "tst_cardcli.moc"
