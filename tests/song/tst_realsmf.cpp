// Real Standard MIDI Files from Debian packages: every file converts or is refused with a reason, the
// result agrees with an independent reading (python3-mido), and damaged copies never crash.
#include "song/SongConverter.h"
#include "song/SongReader.h"

#include "song_helper.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using namespace qel::vkpr::song;
using namespace songtest;

// Fixtures and their expected readings are prepared once in initTestCase and shared with the cases
// through files and expected.
class TestRealSmf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void agreesWithIndependentReading_data();
    void agreesWithIndependentReading();
    void damagedCopiesNeverCrash();

private:
    // Parent folder of VK_TEST_DATA_DIR, which holds the fetch script and the python checker.
    QString scriptDir() const { return QFileInfo(QStringLiteral(VK_TEST_DATA_DIR)).path(); }
    // Fixture paths sorted by file name; this is also the row order of the data-driven case.
    QStringList files;
    // The python reading, keyed by file path: a status, a reason for refused files, and otherwise
    // note counts, tempos and time signatures.
    QJsonObject expected;
};

void TestRealSmf::initTestCase()
{
    const QString dest = QStringLiteral(VK_BUILD_DIR "/song-fixtures");
    QProcess fetch;
    // Merged channels put the script's output and errors together in the failure message.
    fetch.setProcessChannelMode(QProcess::MergedChannels);
    fetch.start(QStringLiteral("bash"), {scriptDir() + "/fetch-fixtures", dest});
    // The fetch gets up to 600000 ms, ten minutes.
    QVERIFY(fetch.waitForFinished(600000));
    QVERIFY2(fetch.exitCode() == 0, fetch.readAll().constData());

    QDir dir(dest + "/files");
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files << dir.filePath(name);
    // At least 20 files must be present, so a fetch that leaves the folder nearly empty fails here
    // instead of passing with few rows.
    QVERIFY2(files.size() >= 20, "too few MIDI files were fetched");

    QProcess py;
    // All paths go to one python run, whose JSON must hold exactly one entry per file.
    py.start(QStringLiteral("/usr/bin/python3"), QStringList{scriptDir() + "/smf_expect.py"} + files);
    QVERIFY(py.waitForFinished(600000));
    const QByteArray err = py.readAllStandardError();
    QVERIFY2(py.exitCode() == 0, err.constData());
    QJsonParseError pe;
    expected = QJsonDocument::fromJson(py.readAllStandardOutput(), &pe).object();
    QVERIFY2(pe.error == QJsonParseError::NoError, qPrintable(pe.errorString()));
    QCOMPARE(expected.size(), files.size());
}

void TestRealSmf::agreesWithIndependentReading_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &f : files)
        QTest::newRow(qPrintable(QFileInfo(f).fileName())) << f;
}

// Track 0 elements of the given code, each as [time, first value, second value].
static QList<QList<int>> pairs(const SongReader &song, int code)
{
    QList<QList<int>> out;
    for (const auto &e : song.tracks()[0].elements)
        if (e.code == code)
            out << QList<int>{int(e.time), e.args[0], e.args[1]};
    return out;
}

// Python rows with two values (tempos) get a 0 appended to match the converted tempo's second
// value, as in 120 and 0 for 500000 µs.
static QList<QList<int>> pairs(const QJsonArray &a)
{
    QList<QList<int>> out;
    for (const QJsonValue &v : a) {
        QList<int> row;
        for (const QJsonValue &x : v.toArray())
            row << x.toInt();
        if (row.size() == 2)
            row << 0; // tempo: bpm and 0
        out << row;
    }
    return out;
}

void TestRealSmf::agreesWithIndependentReading()
{
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const SongConverter::Output out
        = SongConverter::convertBytes(f.readAll(), SongConverter::Kind::StandardMidiFile, path);
    const QJsonObject want = expected.value(path).toObject();
    // A file the independent reader rejects must also be refused by the converter, with a reason.
    if (want.value("status").toString() != QLatin1String("ok")) {
        QVERIFY2(out.result != 0, qPrintable(want.value("reason").toString()));
        QVERIFY(!out.reason.isEmpty());
        return;
    }
    QVERIFY2(out.result == 0, qPrintable(QString::number(out.result) + ": " + out.reason));
    const SongReader song = readSong(out.song);
    QCOMPARE(int(song.tracks().size()), 17);

    std::vector<int> notes = noteCounts(out.song);
    // The list starts with 0 for track 0, which must hold no notes, followed by python's counts.
    std::vector<int> want_notes{0};
    for (const QJsonValue &v : want.value("notes").toArray())
        want_notes.push_back(v.toInt());
    QCOMPARE(notes, want_notes);
    // Elements with code 131 are compared with the tempos, and those with code 130 with the time
    // signatures.
    QCOMPARE(pairs(song, 131), pairs(want.value("tempos").toArray()));
    QCOMPARE(pairs(song, 130), pairs(want.value("timesigs").toArray()));
}

void TestRealSmf::damagedCopiesNeverCrash()
{
    // A fixed seed makes the damaged copies the same on every run.
    QRandomGenerator rng(20261213);
    int converted = 0, refused = 0;
    for (const QString &path : files) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        QList<QByteArray> damaged;
        // Twelve truncations at i/13 of the length; for 1300 bytes that is 100, 200, … 1200.
        for (int i = 1; i <= 12; ++i)
            damaged << good.left(good.size() * i / 13);
        // 24 copies, each with one random bit flipped.
        for (int i = 0; i < 24; ++i) {
            QByteArray d = good;
            const int at = int(rng.bounded(quint32(d.size())));
            d[at] = char(d[at] ^ char(1 << rng.bounded(8)));
            damaged << d;
        }
        for (int i = 0; i < 8; ++i) {
            // Lengths and delta times are where damage hurts: put large values anywhere.
            QByteArray d = good;
            // qMax keeps the bound at least 1 for files of four bytes or fewer; replace writes
            // four bytes even near the end.
            const int at = int(rng.bounded(quint32(qMax(1, d.size() - 4))));
            d.replace(at, 4, QByteArray::fromHex(i % 2 ? "FFFFFFFF" : "7FFFFF7F"));
            damaged << d;
        }
        for (const QByteArray &d : damaged) {
            const SongConverter::Output out = SongConverter::convertBytes(d, SongConverter::Kind::StandardMidiFile, path);
            // Only success or the refusal codes −1, −2 and −3 are accepted.
            QVERIFY2(out.result == 0 || out.result == -1 || out.result == -2 || out.result == -3,
                     qPrintable(QString::number(out.result)));
            if (out.result != 0) {
                QVERIFY(out.song.isEmpty());
                ++refused;
                continue;
            }
            ++converted;
            SongReader r;
            QVERIFY2(r.read(out.song), qPrintable(path + ": " + r.error()));
            QCOMPARE(int(r.tracks().size()), 17);
            // Every converted track must end with element 128, and the song must never exceed the
            // converter's buffer.
            for (const auto &t : r.tracks())
                QCOMPARE(t.elements.back().code, 128);
            QVERIFY(out.song.size() <= SongConverter::BufferSize);
        }
    }
    qInfo("damaged copies: %d converted, %d refused", converted, refused);
    // Both counts must be nonzero, so the damage reached both the converting and the refusing
    // path.
    QVERIFY(converted > 0 && refused > 0);
}

QTEST_GUILESS_MAIN(TestRealSmf)
#include "tst_realsmf.moc"
