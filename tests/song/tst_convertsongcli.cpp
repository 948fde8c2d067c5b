// vaultkeeper-cli convert-song: writes the wrapped song, refuses damaged input and never replaces a file.
#include "common/SmallMidiFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One CLI run: its exit code and its standard output and error decoded as UTF-8.
struct Run
{
    int exitCode;
    QString out;
    QString err;
};

// Runs the built CLI synchronously with a 60-second limit. A run that does not finish reports exit
// code −100 and "did not finish" as its error, so every exit-code check fails.
Run cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VK_BUILD_DIR "/bin/vaultkeeper-cli"), args);
    if (!p.waitForFinished(60000))
        return {-100, {}, QStringLiteral("did not finish")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}

class TestConvertSongCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void convertsAndRefusesToReplace()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("tune.mid"));
        const QString out = dir.filePath(QStringLiteral("tune.CMF"));
        QVERIFY(writeFile(in, testsupport::smallMidiFile()));

        // With --json, the output names the song after the input's base name, "tune".
        const Run first = cli({QStringLiteral("--json"), QStringLiteral("convert-song"), in, out});
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(first.out.contains(QLatin1String("\"name\":\"tune\"")), qPrintable(first.out));
        QFile song(out);
        QVERIFY(song.open(QIODevice::ReadOnly));
        const QByteArray bytes = song.readAll();
        // "CMFH" at offset 16 and "EODA" at the end show that the output is the wrapped song and
        // not a copy of the input.
        QCOMPARE(bytes.mid(16, 4), QByteArray("CMFH"));
        QVERIFY(bytes.endsWith("EODA"));
        song.close();

        // The second run targets the existing output. It must fail with exit code 1 and leave the
        // earlier bytes untouched.
        const Run second = cli({QStringLiteral("convert-song"), in, out});
        QCOMPARE(second.exitCode, 1);
        QVERIFY(second.err.contains(QLatin1String("already exists")));
        QFile again(out);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), bytes);
    }

    void sendConvertsFirst()
    {
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("tune.mid"));
        QVERIFY(writeFile(in, testsupport::smallMidiFile()));
        const QString keyboard = dir.filePath(QStringLiteral("keyboard"));
        // Both runs below pass the same --sim-dir folder, so the listing sees what send stored
        // there.
        const QStringList sim{QStringLiteral("--sim"), QStringLiteral("Ferro-A1"), QStringLiteral("--sim-dir"), keyboard};

        const Run sent = cli(sim + QStringList{QStringLiteral("send"), QStringLiteral("SONG"), QStringLiteral("1"), in});
        QVERIFY2(sent.exitCode == 0, qPrintable(sent.err));
        // The keyboard names a song after its name field, so the converted song (not the raw MIDI
        // file) is what arrived.
        const Run listed = cli(sim + QStringList{QStringLiteral("--json"), QStringLiteral("list"), QStringLiteral("SONG")});
        QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
        QVERIFY2(listed.out.contains(QLatin1String("\"name\":\"tune\"")), qPrintable(listed.out));
    }

    void damagedInputWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("not a MIDI file") << QByteArray("hello, this is text\n");
        // The first 26 bytes of the small file keep its header but cut its track.
        QTest::newRow("truncated track") << testsupport::smallMidiFile().left(26);
        QTest::newRow("empty") << QByteArray();
    }
    void damagedInputWritesNothing()
    {
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("broken.mid"));
        const QString out = dir.filePath(QStringLiteral("broken.CMF"));
        QVERIFY(writeFile(in, input));
        const Run run = cli({QStringLiteral("convert-song"), in, out});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.startsWith(QLatin1String("vaultkeeper-cli: cannot convert")));
        // A refused conversion creates no output file at all, not even an empty one.
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestConvertSongCli)
#include "tst_convertsongcli.moc"
