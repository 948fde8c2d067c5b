// Every file output of the program, run as its own process against a full disk, a read-only disk
// and a kill at its write: afterwards the target folder holds the old state or the complete new
// file, never a partial file under a final name, and the next run removes the temporary file left.
#include "app/Settings.h"
#include "data/KeyboardInfo.h"
#include "data/RhythmDataCategory.h"
#include "file/HistoryFolder.h"
#include "file/NewFile.h"
#include "file/SampleDataFiles.h"
#include "common/SmallMidiFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

using namespace qel::vkpr;

namespace {

// One output kind: a command line and where its output appears. In `args` (and `prepare`),
// {out} is the output folder, {in} the folder of the inputs, {sim} the simulated keyboard's folder.
struct OutputKind
{
    QString name;
    QString program;       // "cli" or "writer" (the window's outputs, tests/cli/output_writer.cpp)
    QStringList prepare;   // run first, without faults (e.g. fill the keyboard area to receive)
    QStringList args;
    QString folder;        // "{out}", or a folder of its own (where the CLI decides)
    QString pattern;       // the output's name; wildcards allowed
    QByteArray old;        // a file under `pattern` before the run, which a replace may replace
    QString fullReason;    // on a full disk, stderr names this reason
    bool sameBytes = true; // every complete run writes the same bytes; else the same size
};

const QStringList Sim{QStringLiteral("--sim"), QStringLiteral("Ferro-B1"), QStringLiteral("--sim-dir"), QStringLiteral("{sim}")};

// One row per output kind; a new output adds a row here.
QList<OutputKind> outputKinds(const QString &historyFolder)
{
    const QString rhythm = QStringLiteral("{in}/rhythm.AC7");
    return {
        {QStringLiteral("receive"), QStringLiteral("cli"),
         Sim + QStringList{QStringLiteral("--no-keep"), QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("3"), rhythm},
         Sim + QStringList{QStringLiteral("receive"), QStringLiteral("RHYTHM"), QStringLiteral("3")},
         QStringLiteral("{out}"), QStringLiteral("*.AC7"), {}, QStringLiteral("No space left on device")},
        // The simulated keyboard's memory differs once it has been saved to its folder.
        {QStringLiteral("backup"), QStringLiteral("cli"), {}, Sim + QStringList{QStringLiteral("backup")},
         QStringLiteral("{out}"), QStringLiteral("*.AL7"), {}, {}, false},
        {QStringLiteral("History keep"), QStringLiteral("cli"),
         Sim + QStringList{QStringLiteral("--no-keep"), QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("3"), rhythm},
         Sim + QStringList{QStringLiteral("--keep"), QStringLiteral("--yes"), QStringLiteral("send"), QStringLiteral("RHYTHM"), QStringLiteral("3"), rhythm},
         historyFolder, QStringLiteral("*.AC7"), {}, {}},
        {QStringLiteral("package-create"), QStringLiteral("cli"), {},
         {QStringLiteral("--model"), QStringLiteral("Ferro-B1"), QStringLiteral("package-create"), QStringLiteral("{out}/gig.PK7"),
          QStringLiteral("RHYTHM:1=") + rhythm},
         QStringLiteral("{out}"), QStringLiteral("gig.PK7"), {}, QStringLiteral("No space left on device")},
        {QStringLiteral("package save over a package"), QStringLiteral("writer"), {},
         {QStringLiteral("package-save"), QStringLiteral("{out}/gig.PK7"), rhythm},
         QStringLiteral("{out}"), QStringLiteral("gig.PK7"), QByteArray("the package the user had"), QStringLiteral("No space left on device")},
        {QStringLiteral("convert-song"), QStringLiteral("cli"), {},
         {QStringLiteral("convert-song"), QStringLiteral("{in}/tune.mid"), QStringLiteral("{out}/tune.CMF")},
         QStringLiteral("{out}"), QStringLiteral("tune.CMF"), {}, QStringLiteral("No space left on device")},
        {QStringLiteral("copy"), QStringLiteral("writer"), {}, {QStringLiteral("copy"), rhythm, QStringLiteral("{out}")},
         QStringLiteral("{out}"), QStringLiteral("rhythm*.AC7"), {}, {}},
    };
}

enum class Fault { None, DiskFull, ReadOnly, KilledAtWrite, KilledAtMove };

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small tmpfs over `path` for one case; gone with the object.
class Mount
{
public:
    explicit Mount(const QString &path)
        : where(QFile::encodeName(path))
    {
        ok = ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=2m") == 0;
    }
    ~Mount()
    {
        if (ok)
            ::umount2(where.constData(), MNT_DETACH);
    }
    bool makeReadOnly() { return ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Takes every free byte.
    bool fill()
    {
        QFile filler(QFile::decodeName(where) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        return true;
    }
    bool ok = false;

private:
    QByteArray where;
};

struct Run
{
    bool killed = false;
    int exitCode = -1;
    QString err;
};

}

class OutputsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oldStateOrCompleteFile_data();
    void oldStateOrCompleteFile();
    void startRemovesLeftovers();

private:
    QStringList expand(const QStringList &args) const;
    Run run(const OutputKind &kind, const QStringList &args, Fault fault) const;
    QString folderOf(const OutputKind &kind) const;
    QStringList outputs(const OutputKind &kind) const;
    QStringList temporaries(const OutputKind &kind) const;
    void reset(const OutputKind &kind);

    QTemporaryDir home, work;
    QString in, out, sim;
    QString historyFolder;
    QHash<QString, QByteArray> reference;  // each kind's complete output, from a run without faults
};

void OutputsTest::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("full and read-only disks are small tmpfs mounts, which need root");
    QVERIFY(home.isValid() && work.isValid());
    // The CLI and this test see the same home, so that both find the same History folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    historyFolder = file::HistoryFolder(file::HistoryFolder::defaultRoot(), file::HistoryFolder::defaultLimitBytes)
                        .categoryPath(data::RhythmDataCategory::instance());
    QVERIFY(historyFolder.startsWith(home.path()));

    in = work.filePath(QStringLiteral("in"));
    out = work.filePath(QStringLiteral("out"));
    sim = work.filePath(QStringLiteral("keyboard"));
    QVERIFY(QDir().mkpath(in));
    QVERIFY(data::KeyboardInfo::selectIdentifiedKeyboard(QStringLiteral("VK7-2-1"), QStringLiteral("Ferro-B1")));
    const QString rhythm = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 2, QDir(in));
    QVERIFY(!rhythm.isEmpty());
    QVERIFY(QFile::rename(rhythm, QDir(in).filePath(QStringLiteral("rhythm.AC7"))));
    QVERIFY(writeFile(QDir(in).filePath(QStringLiteral("tune.mid")), testsupport::smallMidiFile()));

    for (const OutputKind &kind : outputKinds(historyFolder)) {
        reset(kind);
        if (!kind.prepare.isEmpty())
            QCOMPARE(run(kind, kind.prepare, Fault::None).exitCode, 0);
        const Run done = run(kind, kind.args, Fault::None);
        QVERIFY2(done.exitCode == 0, qPrintable(kind.name + QStringLiteral(": ") + done.err));
        const QStringList written = outputs(kind);
        QCOMPARE(written.size(), 1);
        reference.insert(kind.name, readFile(written.first()));
        QVERIFY(reference.value(kind.name) != kind.old);
    }
}

void OutputsTest::oldStateOrCompleteFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fault");
    const QList<QPair<const char *, Fault>> faults{{"disk full", Fault::DiskFull},
                                                   {"read-only", Fault::ReadOnly},
                                                   {"killed at write", Fault::KilledAtWrite},
                                                   {"killed before the move", Fault::KilledAtMove}};
    for (const OutputKind &kind : outputKinds(QString())) {
        for (const auto &[name, fault] : faults)
            QTest::addRow("%s, %s", qPrintable(kind.name), name) << kind.name << int(fault);
    }
}

void OutputsTest::oldStateOrCompleteFile()
{
    QFETCH(QString, kind);
    QFETCH(int, fault);
    const Fault f = Fault(fault);
    OutputKind row;
    for (const OutputKind &k : outputKinds(historyFolder)) {
        if (k.name == kind)
            row = k;
    }
    reset(row);
    if (!row.prepare.isEmpty())
        QCOMPARE(run(row, row.prepare, Fault::None).exitCode, 0);

    const QString folder = folderOf(row);
    std::unique_ptr<Mount> mount;
    if (f == Fault::DiskFull || f == Fault::ReadOnly) {
        mount = std::make_unique<Mount>(folder);
        if (!mount->ok)
            QSKIP("cannot mount a tmpfs here");
    }
    const QString oldPath = QDir(folder).filePath(row.pattern);
    if (!row.old.isEmpty())
        QVERIFY(writeFile(oldPath, row.old));
    if (f == Fault::DiskFull)
        QVERIFY(mount->fill());
    if (f == Fault::ReadOnly)
        QVERIFY(mount->makeReadOnly());

    const Run first = run(row, row.args, f);
    const QStringList after = outputs(row);
    // Old state: nothing, or the file that was there; new state: the complete file.
    QVERIFY2(after.size() <= 1, qPrintable(after.join(QLatin1Char(' '))));
    for (const QString &path : after) {
        const QByteArray bytes = readFile(path);
        const bool complete = row.sameBytes ? bytes == reference.value(row.name)
                                            : bytes.size() == reference.value(row.name).size();
        QVERIFY2(complete || (!row.old.isEmpty() && bytes == row.old),
                 qPrintable(QStringLiteral("%1 holds %2 bytes").arg(path).arg(bytes.size())));
    }

    if (f == Fault::DiskFull || f == Fault::ReadOnly) {
        QVERIFY2(!first.killed && first.exitCode != 0, qPrintable(first.err));
        QVERIFY(!first.err.trimmed().isEmpty());
        if (f == Fault::DiskFull && !row.fullReason.isEmpty())
            QVERIFY2(first.err.contains(row.fullReason), qPrintable(first.err));
        QCOMPARE(after.isEmpty(), row.old.isEmpty());
        QVERIFY2(temporaries(row).isEmpty(), qPrintable(temporaries(row).join(QLatin1Char(' '))));
        return;
    }
    // Every output moves its file into place through the one writer, where the hook stops it.
    if (f == Fault::KilledAtMove) {
        QVERIFY2(first.killed, qPrintable(first.err));
        QCOMPARE(after.isEmpty(), row.old.isEmpty());
    }
    if (!first.killed)
        return;
    QVERIFY(!temporaries(row).isEmpty());
    // The next run finds the leftover, removes it and writes the complete file under the first name.
    const Run next = run(row, row.args, Fault::None);
    QVERIFY2(next.exitCode == 0, qPrintable(next.err));
    QVERIFY2(temporaries(row).isEmpty(), qPrintable(temporaries(row).join(QLatin1Char(' '))));
    const QStringList final = outputs(row);
    QCOMPARE(final.size(), 1);
    QVERIFY2(!final.first().contains(QLatin1String("(2)")), qPrintable(final.first()));
    if (row.sameBytes)
        QCOMPARE(readFile(final.first()), reference.value(row.name));
    else
        QCOMPARE(readFile(final.first()).size(), reference.value(row.name).size());
}

void OutputsTest::startRemovesLeftovers()
{
    // A writer that has ended: its process number is free.
    QProcess done;
    done.start(QStringLiteral("true"), QStringList());
    QVERIFY(done.waitForStarted());
    const qint64 deadPid = done.processId();
    QVERIFY(deadPid > 0 && done.waitForFinished());
    const QString data = etc::Settings::instance()->mainDataDirectory;
    QVERIFY(QDir().mkpath(data) && QDir().mkpath(historyFolder));
    const QStringList orphans{QDir(data).filePath(QStringLiteral(".Rock.AC7.%1-abc123.vktmp").arg(deadPid)),
                              QDir(historyFolder).filePath(QStringLiteral(".Rock.AC7.%1-abc123.vktmp").arg(deadPid))};
    const QStringList others{QDir(data).filePath(QStringLiteral(".Pop.AC7.%1-abc123.vktmp").arg(::getpid())),  // being written
                             QDir(data).filePath(QStringLiteral("mine.vktmp"))};
    for (const QString &path : orphans + others)
        QVERIFY(writeFile(path, "x"));

    // Any run of the CLI starts by clearing its folders, whatever it then writes elsewhere.
    const OutputKind convert{QStringLiteral("convert"), QStringLiteral("cli"), {},
                             {QStringLiteral("convert-song"), QStringLiteral("{in}/tune.mid"), QStringLiteral("{out}/start.CMF")},
                             QStringLiteral("{out}"), QStringLiteral("start.CMF"), {}, {}};
    QDir(out).removeRecursively();
    QVERIFY(QDir().mkpath(out));
    QCOMPARE(run(convert, convert.args, Fault::None).exitCode, 0);
    for (const QString &path : orphans)
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    for (const QString &path : others)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
}

QStringList OutputsTest::expand(const QStringList &args) const
{
    QStringList list;
    for (QString arg : args)
        list << arg.replace(QLatin1String("{out}"), out).replace(QLatin1String("{in}"), in).replace(QLatin1String("{sim}"), sim);
    return list;
}

Run OutputsTest::run(const OutputKind &kind, const QStringList &args, Fault fault) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (fault == Fault::KilledAtWrite)
        env.insert(QStringLiteral("VK_TEST_KILL_AT"), QStringLiteral("write"));
    if (fault == Fault::KilledAtMove)
        env.insert(QStringLiteral("VK_TEST_KILL_AT"), QStringLiteral("move"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(out);
    p.start(QStringLiteral(VK_BUILD_DIR "/bin/") + (kind.program == QLatin1String("cli") ? QStringLiteral("vaultkeeper-cli")
                                                                                           : QStringLiteral("vk-output-writer")),
            expand(args));
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish");
        return r;
    }
    r.killed = p.exitStatus() == QProcess::CrashExit;
    r.exitCode = r.killed ? -1 : p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString OutputsTest::folderOf(const OutputKind &kind) const
{
    return expand({kind.folder}).first();
}

QStringList OutputsTest::outputs(const OutputKind &kind) const
{
    QStringList list;
    const QDir dir(folderOf(kind));
    for (const QString &name : dir.entryList({kind.pattern}, QDir::Files)) {
        if (!file::NewFile::isTemporaryName(name))
            list << dir.filePath(name);
    }
    return list;
}

QStringList OutputsTest::temporaries(const OutputKind &kind) const
{
    QStringList list;
    for (const QString &name : QDir(folderOf(kind)).entryList(QDir::Files | QDir::Hidden)) {
        if (file::NewFile::isTemporaryName(name))
            list << name;
    }
    return list;
}

// A fresh keyboard and empty output folders for each case.
void OutputsTest::reset(const OutputKind &kind)
{
    for (const QString &folder : {out, sim, folderOf(kind)}) {
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
    }
}

QTEST_GUILESS_MAIN(OutputsTest)
#include "tst_outputscli.moc"
