// A long random sequence of sends (of single areas and of whole banks and sets), receives, deletes,
// listings, backups and restores against the simulated keyboard, one fault injected in a share of
// them. After every operation the data it moved is exact or it reported an error, and the
// keyboard's memory equals a plain map of what it should hold.
// VK_SOAK_OPS (default 240, half on each keyboard), VK_SOAK_SEED and VK_SOAK_FAULT_PERCENT (default 30)
// change the run; scripts/soak runs a long one and prints the figures.
#include "bulk_helper.h"

#include "Keyboard.h"
#include "Memory.h"
#include "Model.h"

#include "app/GenericChecker.h"
#include "app/Timing.h"
#include "comm/AreaData.h"
#include "comm/AllDataBulkReceiveCommand.h"
#include "comm/AllDataBulkSendCommand.h"
#include "comm/AreaDeleteCommandResult.h"
#include "comm/SendSeries.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/Profile01Info.h"
#include "midi/backend/VirtualBus.h"
#include "midi/sysex/MessageType.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTimer>
#include <QtTest>

#include <array>
#include <atomic>
#include <random>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {

// Time limits a tenth of the real ones: faults cost little, and a loaded machine still answers in time.
constexpr double Scale = 0.1;
constexpr int MusicPresetCategory = 39;
constexpr int PhraseCategory = 35;
constexpr int RegistrationCategory = 45;
// Backups of the whole memory in five areas of 64 KB: room for all a soak stores, and quick to move.
constexpr int BackupAreas = 5;
constexpr int BackupAreaSize = 65532;

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// What one area should hold: nothing, or these bytes under this name.
struct Expected
{
    QByteArray data;
    QString name;
    bool occupied() const { return !data.isEmpty(); }
    bool operator==(const Expected &o) const { return data == o.data && name == o.name; }
};

class Answer : public etc::GenericChecker
{
public:
    bool yes = true;
    bool confirm(const QVariant &) override { return yes; }
};

class Soak
{
public:
    Soak(SimSetup &setup, quint32 seed, int faultPercent) : s(setup), random(seed), faultPercent(faultPercent)
    {
        model = s.kb().model();
        profile = data::KeyboardInfo::currentProfile();
        for (auto it = model.categories.cbegin(); it != model.categories.cend(); ++it) {
            const data::DataCategory *category = data::DataCategory::categoryForNumber(it.key());
            if (category && profile && profile->holds(category))
                categories << it.key();
        }
        // Count the messages each way, to aim a fault at one of the next few.
        s.kb().setObserver([this](const sim::TranscriptEntry &e) {
            if (e.fault == QLatin1String("duplicate"))
                return;
            const bool in = e.direction == sim::Direction::In;
            (in ? inCount : outCount)++;
            if (e.type >= 0 && e.type < 16)
                (in ? inOfType : outOfType)[size_t(e.type)]++;
        });
        s.kb().setDeleteMs(5);
        for (int category : {RegistrationCategory, PhraseCategory})
            if (categories.contains(category) && members(category) > 1)
                groupCategories << category;
        for (int category : qAsConst(categories))
            for (int a = 0; a < model.areaCount(category); ++a)
                expected.insert({category, a}, actual(category, a));
    }

    ~Soak() { s.kb().setObserver({}); }

    void run(int index)
    {
        const int category = categories.at(pick(categories.size()));
        const int first = qMax(0, profile->firstAreaIndex(data::DataCategory::categoryForNumber(category)));
        const int count = qMin(model.areaCount(category), first + profile->areaCount(data::DataCategory::categoryForNumber(category))) - first;
        // A few areas per category, so that operations meet each other's data.
        const int area = first + pick(qMin(count, 6));
        const QString fault = random() % 100 < unsigned(faultPercent) ? injectFault() : QString();
        currentFault = fault;
        // An operation right after a faulted one may still meet its late messages.
        const bool strict = fault.isEmpty() && previousFault.isEmpty();

        QElapsedTimer clock;
        clock.start();
        QString what;
        const int operation = pick(20);
        if (operation < 7)
            what = send(category, area, strict);
        else if (operation < 12)
            what = receive(category, area, strict);
        else if (operation < 14)
            what = remove(category, area, strict);
        else if (operation < 17)
            what = list(category, first, qMin(count, 6), strict);
        else if (operation < 19 && !groupCategories.isEmpty())
            what = groupSend(strict);
        else if (operation < 19)
            what = send(category, area, strict);
        else
            what = backupImage.isEmpty() || pick(2) == 0 ? backup(strict) : restore(strict);
        // Late, doubled and delayed messages of this operation have landed before the check.
        midi::VirtualBus::instance().waitUntilIdle(2000);
        const qint64 ms = clock.elapsed();
        ++kinds[what.section(QLatin1Char(' '), 0, 0)];
        const QString line = QStringLiteral("#%1 %2%3").arg(index).arg(what, fault.isEmpty() ? QString() : " with " + fault);
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = line;
        }
        currentFault.clear();
        compareMemory(line);
        if (!fault.isEmpty()) {
            ++faulted;
            if (s.kb().summary().join(' ').contains(QLatin1Char('!')))
                ++faultsMet;
            s.kb().clearFaults();
            s.kb().setSilent(false);
        }
        previousFault = fault;
        // Keep the keyboard's records from growing over a long run.
        s.kb().clearTranscript();
        s.kb().clearViolations();
    }

    QStringList failures;
    QMap<QString, int> kinds;  // operations by their first word
    int faulted = 0, faultsMet = 0, errors = 0;
    qint64 slowestMs = 0;
    QString slowest;

private:
    int pick(int n) { return n <= 1 ? 0 : int(random() % unsigned(n)); }

    QString injectFault()
    {
        static const QStringList actions{QStringLiteral("drop"), QStringLiteral("corrupt"), QStringLiteral("dup"),
                                         QStringLiteral("delay"), QStringLiteral("rjc"), QStringLiteral("silent")};
        const QString action = actions.at(pick(actions.size()));
        const bool in = pick(2) == 0;
        // Within the first messages of the operation: the parameter reads, the exchange start, the data.
        const int nth = (in ? inCount : outCount) + 1 + pick(12);
        QString text;
        if (action == QLatin1String("rjc"))
            text = refusal();
        else if (action == QLatin1String("silent"))
            text = QStringLiteral("silent:*:%1").arg(inCount + 1 + pick(12));
        else if (action == QLatin1String("delay"))
            text = delay(in, nth);
        else if (action == QLatin1String("corrupt"))
            text = corruption(in);
        else
            text = QStringLiteral("%1:%2:*:%3").arg(action, in ? "in" : "out").arg(nth);
        if (!s.kb().addFaults(text))
            failures << QStringLiteral("fault not understood: %1").arg(text);
        return text;
    }

    // A flipped bit in a parameter value (IPS, either way) cannot be told from a real value: the
    // protocol carries no check over it. Every other message is corrupted at its last byte before F7
    // (an HBS's CRC), its type byte or a block field.
    QString corruption(bool in)
    {
        static const QList<int> inTypes{sysex::MessageType::IPR, sysex::MessageType::SBS, sysex::MessageType::HBS,
                                        sysex::MessageType::HBR, sysex::MessageType::ESS, sysex::MessageType::EBS,
                                        sysex::MessageType::ACK};
        static const QList<int> outTypes{sysex::MessageType::HBS, sysex::MessageType::ACK, sysex::MessageType::ESS,
                                         sysex::MessageType::RJC};
        const QList<int> &types = in ? inTypes : outTypes;
        const int type = types.at(pick(types.size()));
        const int nth = (in ? inOfType : outOfType)[size_t(type)] + 1 + pick(3);
        static const QStringList where{QString(), QStringLiteral("@5"), QStringLiteral("@8")};
        return QStringLiteral("corrupt:%1:%2:%3%4").arg(in ? "in" : "out").arg(type).arg(nth).arg(where.at(pick(where.size())));
    }

    // The keyboard refuses one message with RJC, a parameter write included.
    QString refusal() { return QStringLiteral("rjc:*:%1").arg(inCount + 1 + pick(12)); }

    // Slow replies within the reply limit, or late ones beyond it, of any message.
    QString delay(bool in, int nth)
    {
        const int limit = etc::Timing::current().replyMs;
        const int ms = pick(2) == 0 ? pick(limit * 3 / 4) : limit + 1 + pick(limit);
        return QStringLiteral("delay:%1:*:%2:%3").arg(in ? "in" : "out").arg(nth).arg(ms);
    }

    QString areaText(int category, int area) const { return QStringLiteral("%1/%2").arg(category).arg(area); }

    QString send(int category, int area, bool strict)
    {
        const qint64 limit = qMin<qint64>(model.categories.value(category).maxAreaSize, 6000);
        const QByteArray bytes = pattern(1 + pick(int(limit)), int(random() % 100000));
        Answer answer;
        answer.yes = pick(4) != 0;
        const Expected before = expected.value({category, area});
        const QString what = QStringLiteral("send %1 bytes to %2%3").arg(bytes.size()).arg(areaText(category, area),
                                                                                           answer.yes ? "" : " (no replace)");
        const BulkSendCommandResult r = s.send(category, area, bytes, &answer);
        const Expected sent{bytes, sim::Memory::nameFor(model.categories.value(category), area, bytes)};
        const Expected now = actual(category, area);
        if (r.error == CommandErrorCode::NoError) {
            const Expected want = before.occupied() && !answer.yes ? before : sent;
            if (!(now == want))
                fail(what, QStringLiteral("reported success but the area holds %1 bytes").arg(now.data.size()));
        } else {
            ++errors;
            if (strict)
                fail(what, QStringLiteral("failed without a fault: error %1").arg(int(r.error)));
            // Keyboards that take a music preset only into an empty area have it erased first.
            const bool erasedFirst = category == MusicPresetCategory && profile->usesMusicPresetBulkSend() && !now.occupied();
            if (!(now == before) && !(now == sent) && !erasedFirst)
                fail(what, QStringLiteral("failed and left %1 bytes, neither the old nor the new data").arg(now.data.size()));
        }
        expected.insert({category, area}, now);
        return what;
    }

    QString receive(int category, int area, bool strict)
    {
        const Expected want = expected.value({category, area});
        const QString what = QStringLiteral("receive %1 (%2 bytes)").arg(areaText(category, area)).arg(want.data.size());
        const BulkReceiveCommandResult r = s.receive(category, area);
        if (r.succeeded) {
            if (!want.occupied())
                fail(what, QStringLiteral("an empty area gave %1 bytes").arg(r.data.size()));
            else if (r.data != want.data)
                fail(what, QStringLiteral("received %1 bytes that differ from the area's").arg(r.data.size()));
        } else {
            ++errors;
            if (!r.data.isEmpty())
                fail(what, QStringLiteral("failed yet handed over %1 bytes").arg(r.data.size()));
            if (strict && want.occupied())
                fail(what, QStringLiteral("failed without a fault: error %1").arg(int(r.error)));
        }
        return what;
    }

    QString remove(int category, int area, bool strict)
    {
        const Expected before = expected.value({category, area});
        const QString what = QStringLiteral("delete %1").arg(areaText(category, area));
        Collector collector;
        if (!s.comm().registerAreaDeleteCommand(category, area, QStringLiteral("soak"), collector.wiring()))
            return what + QStringLiteral(" (not deletable)");
        if (!collector.wait()) {
            fail(what, QStringLiteral("never finished"));
            return what;
        }
        const AreaDeleteCommandResult r = collector.result.value<AreaDeleteCommandResult>();
        const Expected now = actual(category, area);
        if (r.error == CommandErrorCode::NoError) {
            if (now.occupied())
                fail(what, QStringLiteral("reported success but the area still holds data"));
        } else {
            ++errors;
            if (strict)
                fail(what, QStringLiteral("failed without a fault: error %1").arg(int(r.error)));
            if (!(now == before) && now.occupied())
                fail(what, QStringLiteral("failed and changed the area"));
        }
        expected.insert({category, area}, now);
        return what;
    }

    // A bank or set file over the member areas of one of the first groups, some members left empty.
    QString groupSend(bool strict)
    {
        const int category = groupCategories.at(pick(groupCategories.size()));
        const int n = members(category);
        const int firstArea = qMax(0, profile->firstAreaIndex(data::DataCategory::categoryForNumber(category)))
            + n * pick(qMin(3, model.areaCount(category) / n));
        file::SendPlan::FileSend file;
        file.fileName = QStringLiteral("GROUP");
        file.group = true;
        const qint64 limit = qMin<qint64>(model.categories.value(category).maxAreaSize, 2000);
        for (int i = 0; i < n; ++i)
            file.parts << file::SendPlan::Part{firstArea + i, pick(4) == 0 ? QByteArray()
                                                                           : pattern(1 + pick(int(limit)), int(random() % 100000))};
        Answer answer;
        answer.yes = pick(4) != 0;
        const QString what = QStringLiteral("group send of %1 members to %2%3")
                                 .arg(n).arg(areaText(category, firstArea), answer.yes ? "" : " (no replace)");

        QList<Expected> before, sent;
        for (const file::SendPlan::Part &part : qAsConst(file.parts)) {
            before << expected.value({category, part.area});
            sent << (part.bytes.isEmpty() ? Expected{}
                                          : Expected{part.bytes, sim::Memory::nameFor(model.categories.value(category), part.area, part.bytes)});
        }
        SendSeries series(s.comm(), category, file, &answer);
        QEventLoop loop;
        QObject::connect(&series, &SendSeries::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        series.start();
        if (!series.isFinished())
            loop.exec();
        if (!series.isFinished()) {
            fail(what, QStringLiteral("never finished"));
            return what;
        }
        const SendSeries::Outcome &outcome = series.outcome();
        const bool replaced = outcome.error == CommandErrorCode::NoError && !outcome.declined;
        if (outcome.error != CommandErrorCode::NoError) {
            ++errors;
            if (strict)
                fail(what, QStringLiteral("failed without a fault: error %1").arg(int(outcome.error)));
        }
        qint64 bytes = 0;
        QList<int> kept;
        for (int i = 0; i < n; ++i) {
            const int area = file.parts.at(i).area;
            const Expected now = actual(category, area);
            const bool empty = file.parts.at(i).bytes.isEmpty();
            if (replaced) {
                if (!(now == (empty ? before.at(i) : sent.at(i))))
                    fail(what, QStringLiteral("reported success but member %1 holds %2 bytes").arg(area).arg(now.data.size()));
                bytes += file.parts.at(i).bytes.size();
                if (empty && before.at(i).occupied())
                    kept << area;
            } else if (outcome.declined && !(now == before.at(i))) {
                fail(what, QStringLiteral("declined but member %1 changed").arg(area));
            } else if (!(now == before.at(i)) && (empty || !(now == sent.at(i)))) {
                fail(what, QStringLiteral("failed and left member %1 with %2 bytes, neither the old nor the new data")
                               .arg(area).arg(now.data.size()));
            }
            expected.insert({category, area}, now);
        }
        if (replaced && (outcome.bytes != bytes || outcome.keptAreas != kept))
            fail(what, QStringLiteral("reported %1 bytes and %2 members kept, not %3 and %4")
                           .arg(outcome.bytes).arg(outcome.keptAreas.size()).arg(bytes).arg(kept.size()));
        return what;
    }

    int members(int category) const
    {
        return category == RegistrationCategory ? profile->registrationsPerBank() : profile->phrasesPerSet();
    }

    template <typename Command>
    void setUpWholeMemory(Command *command, bool save)
    {
        QList<unsigned> sizes;
        for (int i = 0; i < BackupAreas; ++i)
            sizes << BackupAreaSize;
        command->setAreaSizes(sizes);
        command->setDisplayImages(profile->backupDisplayImages(save));
        command->setEndWithExi(profile->endsBulkWithExi());
    }

    QByteArray keyboardImage() const
    {
        const sim::Memory m = s.kb().memory();
        QByteArray bytes;
        for (int i = 0; i < m.backupAreaCount(); ++i)
            bytes += m.backupArea(i);
        return bytes;
    }

    // The whole memory to the computer; kept for a later restore.
    QString backup(bool strict)
    {
        const QString what = QStringLiteral("backup");
        const QByteArray want = keyboardImage();
        auto *command = new AllDataBulkReceiveCommand(s.comm().handler(), nullptr);
        command->setDataDevice(new QBuffer(command));
        setUpWholeMemory(command, true);
        const auto r = s.run(command).value<BulkReceiveCommandResult>();
        if (r.succeeded) {
            if (r.data != want)
                fail(what, QStringLiteral("received %1 bytes that differ from the memory's").arg(r.data.size()));
            backupImage = r.data;
            backupMap = expected;
        } else {
            ++errors;
            if (!r.data.isEmpty())
                fail(what, QStringLiteral("failed yet handed over %1 bytes").arg(r.data.size()));
            if (strict)
                fail(what, QStringLiteral("failed without a fault: error %1").arg(int(r.error)));
        }
        return what;
    }

    // The last backup back onto the keyboard: every area as it was then, or an error (a restore
    // that fails part way may leave any area as it was before or as the backup has it).
    QString restore(bool strict)
    {
        const QString what = QStringLiteral("restore");
        auto *command = new AllDataBulkSendCommand(s.comm().handler(), nullptr);
        auto *buffer = new QBuffer(command);
        buffer->setData(backupImage);
        command->setDataDevice(buffer);
        setUpWholeMemory(command, false);
        const auto r = s.run(command).value<BulkSendCommandResult>();
        if (r.error != CommandErrorCode::NoError) {
            ++errors;
            if (strict)
                fail(what, QStringLiteral("failed without a fault: error %1").arg(int(r.error)));
        }
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            const Expected now = actual(it.key().first, it.key().second);
            const Expected restored = backupMap.value(it.key());
            if (r.error == CommandErrorCode::NoError ? !(now == restored) : !(now == restored) && !(now == it.value()))
                fail(what, QStringLiteral("area %1 holds %2 bytes, neither the backup's %3 nor the %4 before")
                               .arg(areaText(it.key().first, it.key().second))
                               .arg(now.data.size()).arg(restored.data.size()).arg(it.value().data.size()));
            it.value() = now;
        }
        return what;
    }

    QString list(int category, int first, int count, bool strict)
    {
        const QString what = QStringLiteral("list %1 areas of %2").arg(count).arg(category);
        QMap<int, AreaData> areas;
        QObject receiver;
        QEventLoop loop;
        for (int a = first; a < first + count; ++a)
            s.comm().registerAreaDataCommand(
                category, a, &receiver,
                [&](QVariant result) {
                    const auto area = result.value<AreaData>();
                    areas.insert(area.area, area);
                    if (areas.size() == count)
                        loop.quit();
                },
                KeyboardCommunicator::AreaListingPriority);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (areas.size() < count)
            loop.exec();
        if (areas.size() < count) {
            fail(what, QStringLiteral("only %1 areas answered").arg(areas.size()));
            return what;
        }
        for (const AreaData &a : qAsConst(areas)) {
            const Expected want = expected.value({category, a.area});
            if (a.error != CommandErrorCode::NoError) {
                ++errors;
                if (strict)
                    fail(what, QStringLiteral("area %1 failed without a fault: error %2").arg(a.area).arg(int(a.error)));
                continue;
            }
            if (a.occupied != want.occupied() || (a.occupied && (a.size != want.data.size() || a.name.trimmed() != want.name.trimmed())))
                fail(what, QStringLiteral("area %1 listed as %2 \"%3\" %4 bytes, holds \"%5\" %6 bytes")
                               .arg(a.area)
                               .arg(a.occupied ? "occupied" : "empty", a.name)
                               .arg(a.size)
                               .arg(want.name)
                               .arg(want.data.size()));
        }
        return what;
    }

    Expected actual(int category, int area) const
    {
        const sim::Area a = s.kb().memory().area(category, area);
        return a.occupied ? Expected{a.data, a.name} : Expected{};
    }

    // Every area of every category against the map.
    void compareMemory(const QString &line)
    {
        const sim::Memory memory = s.kb().memory();
        for (int category : qAsConst(categories)) {
            for (int a = 0; a < model.areaCount(category); ++a) {
                const sim::Area area = memory.area(category, a);
                const Expected want = expected.value({category, a});
                if (area.occupied != want.occupied() || (area.occupied && (area.data != want.data || area.name != want.name))) {
                    fail(line, QStringLiteral("keyboard area %1 holds %2 bytes, expected %3")
                                   .arg(areaText(category, a))
                                   .arg(area.occupied ? area.data.size() : 0)
                                   .arg(want.data.size()));
                    // Reported once: the map follows the keyboard from here on.
                    expected.insert({category, a}, actual(category, a));
                }
            }
        }
    }

    void fail(const QString &what, const QString &why)
    {
        failures << what + (currentFault.isEmpty() ? QString() : " with " + currentFault) + QStringLiteral(": ") + why;
    }

    SimSetup &s;
    std::mt19937 random;
    const int faultPercent;
    sim::Model model;
    data::KeyboardInfo *profile = nullptr;
    QList<int> categories;
    QList<int> groupCategories;  // categories whose files fill a bank or set of areas
    QMap<QPair<int, int>, Expected> expected;
    QByteArray backupImage;                    // the last backup taken, empty before the first
    QMap<QPair<int, int>, Expected> backupMap; // what the memory held then
    std::atomic<int> inCount{0}, outCount{0};
    std::array<std::atomic<int>, 16> inOfType{}, outOfType{};
    QString previousFault, currentFault;
};

}

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { etc::Timing::current().reset(); }
    void randomOperations_data();
    void randomOperations();
    void lateParameterReply_data();
    void lateParameterReply();
    void refusedSelection_data();
    void refusedSelection();
    void droppedSelection_data();
    void droppedSelection();
};

void SoakTest::randomOperations_data()
{
    QTest::addColumn<bool>("deletable");
    QTest::newRow("Ferro-B1") << false;
    // Ferro-A1 given the two categories that can be deleted, on the profile that holds them.
    QTest::newRow("deletable categories") << true;
}

void SoakTest::randomOperations()
{
    QFETCH(bool, deletable);
    // Half the operations on each keyboard.
    const int ops = qMax(1, envInt("VK_SOAK_OPS", 240) / 2);
    const quint32 seed = quint32(envInt("VK_SOAK_SEED", 20261213));
    sim::Model model = deletable ? presetModel() : *sim::Model::byName(QStringLiteral("Ferro-B1"));
    model.backupAreaSizes.clear();
    for (int i = 0; i < BackupAreas; ++i)
        model.backupAreaSizes << BackupAreaSize;
    auto setup = std::make_unique<SimSetup>(model, Scale);
    SimSetup &s = *setup;
    QVERIFY(s.connected());
    if (deletable)
        data::KeyboardInfo::setCurrentProfile(data::Profile01Info::instance());
    Soak soak(s, seed, envInt("VK_SOAK_FAULT_PERCENT", 30));

    qint64 rssStart = 0, peakStart = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= ops; ++i) {
        soak.run(i);
        // Memory after the first tenth: everything lazily made is made by then.
        if (i == qMax(1, ops / 10)) {
            rssStart = statusKb("VmRSS:");
            peakStart = statusKb("VmHWM:");
        }
        if (soak.failures.size() > 50)
            break;
    }
    qInfo("soak: %d operations (seed %u) in %lld s, %d with a fault (%d met), %d ended in an error, %d failures",
          ops, seed, clock.elapsed() / 1000, soak.faulted, soak.faultsMet, soak.errors, int(soak.failures.size()));
    qInfo("soak: resident memory %lld kB after %d operations, %lld kB at the end; peak %lld kB, then %lld kB",
          rssStart, qMax(1, ops / 10), statusKb("VmRSS:"), peakStart, statusKb("VmHWM:"));
    QStringList kinds;
    for (auto it = soak.kinds.cbegin(); it != soak.kinds.cend(); ++it)
        kinds << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo("soak: operations by kind: %s", qPrintable(kinds.join(QStringLiteral(", "))));
    qInfo("soak: slowest operation %lld ms: %s", soak.slowestMs, qPrintable(soak.slowest));
    QVERIFY2(soak.failures.isEmpty(), qPrintable(soak.failures.mid(0, 20).join('\n')));
    // The faults were really met, so the run tested something.
    QVERIFY(soak.faulted == 0 || soak.faultsMet > 0);
}

namespace {
// Lists the areas one after the other, as the panes and the command line do.
QList<AreaData> listAreas(SimSetup &s, int category, const QList<int> &areas)
{
    QList<AreaData> listed;
    QObject receiver;
    QEventLoop loop;
    for (int area : areas)
        s.comm().registerAreaDataCommand(
            category, area, &receiver,
            [&](QVariant result) {
                listed << result.value<AreaData>();
                if (listed.size() == areas.size())
                    loop.quit();
            },
            KeyboardCommunicator::AreaListingPriority);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return listed;
}
}

void SoakTest::lateParameterReply_data()
{
    QTest::addColumn<int>("reply");
    // A listing's replies: the probe between the selection's two rounds, then the occupied flag.
    QTest::newRow("probe") << 1;
    QTest::newRow("occupied flag") << 2;
}

// A reply that arrives after its read gave up must not answer the next listing's identical read:
// the keyboard's parameter replies do not name the area.
void SoakTest::lateParameterReply()
{
    QFETCH(int, reply);
    SimSetup s(QStringLiteral("Ferro-B1"), Scale);
    QVERIFY(s.connected());
    constexpr int Category = 45;
    store(s.kb(), Category, 0, pattern(300, 1));
    const int before = s.kb().summary().filter(QStringLiteral("out:IPS")).size();
    const int late = etc::Timing::current().replyMs * 3 / 2;
    QVERIFY(s.kb().addFaults(QStringLiteral("delay:out:IPS:%1:%2").arg(before + reply).arg(late)));

    const QList<AreaData> listed = listAreas(s, Category, {0, 1});
    QCOMPARE(listed.size(), 2);
    QVERIFY(listed.at(0).error != CommandErrorCode::NoError);
    QVERIFY2(listed.at(1).error != CommandErrorCode::NoError || !listed.at(1).occupied,
             "the empty area 1 was listed as occupied");
    QVERIFY(midi::VirtualBus::instance().waitUntilIdle(5000));
    const AreaData again = listAreas(s, Category, {0}).value(0);
    QCOMPARE(again.error, CommandErrorCode::NoError);
    QCOMPARE(again.size, 300);
}

void SoakTest::refusedSelection_data()
{
    QTest::addColumn<int>("write");
    // A listing writes the mode, the category and the area, twice.
    QTest::newRow("area, first round") << 3;
    QTest::newRow("category, second round") << 5;
    QTest::newRow("area, second round") << 6;
}

// The keyboard refuses a write of the selection with RJC (and keeps the area selected before):
// the listing fails instead of describing that other area.
void SoakTest::refusedSelection()
{
    QFETCH(int, write);
    SimSetup s(QStringLiteral("Ferro-B1"), Scale);
    QVERIFY(s.connected());
    constexpr int Category = 45;
    store(s.kb(), Category, 0, pattern(300, 1));
    store(s.kb(), Category, 1, pattern(400, 2));
    QCOMPARE(listAreas(s, Category, {1}).value(0).size, 400);
    const int before = s.kb().summary().filter(QStringLiteral("in:IPS")).size();
    QVERIFY(s.kb().addFaults(QStringLiteral("rjc:IPS:%1").arg(before + write)));

    const AreaData area0 = listAreas(s, Category, {0}).value(0);
    QVERIFY(s.kb().summary().join(' ').contains(QStringLiteral("out:RJC")));
    QVERIFY2(area0.error != CommandErrorCode::NoError, qPrintable(QStringLiteral("area 0 listed with %1 bytes").arg(area0.size)));
}

void SoakTest::droppedSelection_data()
{
    QTest::addColumn<int>("write");
    // Mode, category and area, twice.
    for (int write = 1; write <= 6; ++write)
        QTest::newRow(qPrintable(QStringLiteral("selection write %1").arg(write))) << write;
}

// A write that selects the area to delete is lost. The keyboard would then erase the area selected
// before, and the delete report success.
void SoakTest::droppedSelection()
{
    QFETCH(int, write);
    SimSetup s(presetModel(), Scale);
    QVERIFY(s.connected());
    data::KeyboardInfo::setCurrentProfile(data::Profile01Info::instance());
    constexpr int Category = 39;
    const QByteArray kept = pattern(500, 3);
    store(s.kb(), Category, 0, pattern(300, 1));
    store(s.kb(), Category, 1, kept);
    // A first delete of area 1 counts the writes of a delete (the last eight select the area,
    // execute and restore a setting) and leaves area 1 selected; then area 1 gets its data back.
    auto deleteArea = [&](int area) {
        Collector collector;
        s.comm().registerAreaDeleteCommand(Category, area, QStringLiteral("soak"), collector.wiring());
        return collector.wait() ? collector.result.value<AreaDeleteCommandResult>().error : CommandErrorCode::T(-1);
    };
    int before = s.kb().summary().filter(QStringLiteral("in:IPS")).size();
    QCOMPARE(deleteArea(1), CommandErrorCode::NoError);
    const int writes = s.kb().summary().filter(QStringLiteral("in:IPS")).size() - before;
    store(s.kb(), Category, 1, kept);

    before = s.kb().summary().filter(QStringLiteral("in:IPS")).size();
    QVERIFY(s.kb().addFaults(QStringLiteral("drop:in:IPS:%1").arg(before + writes - 8 + write)));
    const CommandErrorCode::T error = deleteArea(0);
    QVERIFY(s.kb().summary().join(' ').contains(QStringLiteral("in:IPS!dropped")));
    QCOMPARE(stored(s.kb(), Category, 1), kept);
    QVERIFY(error != CommandErrorCode::NoError || !occupied(s.kb(), Category, 0));
}

QTEST_GUILESS_MAIN(SoakTest)
#include "tst_soak.moc"
