// Fixtures of the transfer tests.
#include "bulk_helper.h"

#include "Keyboard.h"
#include "Model.h"
#include "VirtualKeyboard.h"

#include "app/Timing.h"
#include "data/KeyboardInfo.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBus.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

namespace qel::vkpr::comm::bulktest {

KeyboardCommunicator::Wiring Collector::wiring()
{
    // Returns the function the communicator calls with each command it creates. The collector is
    // the context of each connection, so the lambdas run on the collector's thread even when the
    // command emits elsewhere.
    return [this](AbstractCommand *command) {
        connect(command, &AbstractCommand::progress, this, [this](int d, int t) { progress.append({d, t}); });
        connect(command, &AbstractCommand::cancelDisableRequested, this, [this] { ++cancelDisables; });
        // qOverload picks the finished overload that carries a QVariant.
        connect(command, qOverload<QVariant>(&AbstractCommand::finished), this, [this](const QVariant &r) {
            result = r;
            // Set before done() is emitted, so wait() still succeeds if the signal came before its
            // spy existed.
            finished = true;
            emit done();
        });
    };
}

// Returns at once for the command part if the result is already in. Afterwards it waits for the
// virtual bus to go idle with the same limit, so the total can reach twice timeoutMs.
bool Collector::wait(int timeoutMs)
{
    if (!finished) {
        QSignalSpy spy(this, &Collector::done);
        // A spy time-out still counts as success when finished was set meanwhile.
        if (!spy.wait(timeoutMs) && !finished)
            return false;
    }
    // The command's last messages may still be on their way to the keyboard.
    return midi::VirtualBus::instance().waitUntilIdle(timeoutMs);
}

// Counts and records the question, then blocks the calling thread for holdMs. It emits
// waitRequired() about every 20 ms meanwhile. With holdMs 0 it answers at once.
bool TestChecker::confirm(const QVariant &value)
{
    ++asked;
    lastQuestion = value;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < holdMs) {
        emit waitRequired();
        QThread::msleep(20);
    }
    return answer;
}

SimSetup::SimSetup(const QString &model, double timingScale)
{
    // Resets before scaling, so the factor applies to the default limits and not to those a
    // previous setup left.
    etc::Timing::current().reset();
    etc::Timing::current().scale(timingScale);
    // Empties the bus before the backend and keyboard are created, so no port from an earlier test
    // remains.
    midi::VirtualBus::instance().clear();
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    keyboard = sim::VirtualKeyboard::create(model);
    start(timingScale);
}

SimSetup::SimSetup(const sim::Model &model, double timingScale)
{
    etc::Timing::current().reset();
    etc::Timing::current().scale(timingScale);
    midi::VirtualBus::instance().clear();
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    keyboard = std::make_unique<sim::VirtualKeyboard>(std::make_shared<sim::Keyboard>(model),
                                                      QString::fromLatin1(sim::VirtualKeyboard::DefaultPortName));
    start(timingScale);
}

// The scale argument is unused here; scaling already happened in the constructor, and this
// overrides only probeMs and, for a moment, replyMs.
void SimSetup::start(double)
{
    // The simulator must be found even on a busy machine, where its answer can take longer than the
    // real limit. The limit costs time only where no port answers, and here the keyboard always does.
    etc::Timing::current().probeMs = 10000;
    communicator = std::make_unique<KeyboardCommunicator>();
    // Without a connection no identification is tried, and connected() reports false.
    if (!communicator->isConnected())
        return;
    // Identification too gets the real reply limit: the keyboard answers it, and a scaled-down limit
    // would only let a busy machine leave the test without a profile.
    const int scaledReplyMs = etc::Timing::current().replyMs;
    etc::Timing::current().replyMs = 4000;
    const QString model = communicator->requestModelName();
    const QString identifier = communicator->requestIdentifierForVaultKeeper();
    // Restores the scaled limit, so the commands a test runs later still use it.
    etc::Timing::current().replyMs = scaledReplyMs;
    data::KeyboardInfo::selectIdentifiedKeyboard(identifier, model);
}

SimSetup::~SimSetup()
{
    // Releases the communicator before the simulated keyboard, then resets timing for the next
    // test.
    communicator.reset();
    keyboard.reset();
    etc::Timing::current().reset();
}

sim::Keyboard &SimSetup::kb()
{
    return keyboard->keyboard();
}

bool SimSetup::connected() const
{
    return communicator && communicator->isConnected();
}

// Uses the caller's collector when given, so the test can inspect progress afterwards. On time-out
// it returns error code -1 with the category and area.
BulkSendCommandResult SimSetup::send(int category, int area, const QByteArray &bytes, etc::GenericChecker *checker,
                                     const ExpectedArea &expected, Collector *collector)
{
    Collector own;
    Collector *c = collector ? collector : &own;
    BulkSendCommandInfo info;
    info.name = QStringLiteral("Sending");
    info.category = category;
    info.area = area;
    communicator->registerBulkSendCommand(category, area, bytes, expected, checker, info, c->wiring());
    if (!c->wait())
        return {CommandErrorCode::T(-1), category, area};
    return c->result.value<BulkSendCommandResult>();
}

// Same pattern as send(). emptyAccepted is passed on to the communicator, and a time-out yields a
// default result with error -1.
BulkReceiveCommandResult SimSetup::receive(int category, int area, const ExpectedArea &expected, Collector *collector,
                                           bool emptyAccepted)
{
    Collector own;
    Collector *c = collector ? collector : &own;
    communicator->registerBulkReceiveCommand(category, area, QStringLiteral("Receiving"), expected, c->wiring(),
                                             emptyAccepted);
    if (!c->wait()) {
        BulkReceiveCommandResult r;
        r.error = CommandErrorCode::T(-1);
        return r;
    }
    return c->result.value<BulkReceiveCommandResult>();
}

// On time-out it returns the string "timed out" instead of a command result, so a caller's
// value<T>() finds no T.
QVariant SimSetup::run(AbstractCommand *command, Collector *collector)
{
    Collector own;
    Collector *c = collector ? collector : &own;
    communicator->registerHeavyCommand(command, c->wiring());
    if (!c->wait())
        return QStringLiteral("timed out");
    return c->result;
}

sim::Model presetModel()
{
    // Dereferences the lookup result, so the model name must exist.
    sim::Model m = *sim::Model::byName(QStringLiteral("Ferro-A1"));
    m.categories.insert(33, sim::CategorySpec{5, 167932, 167932, QStringLiteral("SEQ")});
    m.categories.insert(39, sim::CategorySpec{50, 65532, 4096, QStringLiteral("PRESET")});
    return m;
}

sim::Model backupLayoutModel(const QList<unsigned> &areaSizes)
{
    sim::Model m = *sim::Model::byName(QStringLiteral("Ferro-B1"));
    // Replaces the model's backup area sizes with the given list, in the given order.
    m.backupAreaSizes.clear();
    for (unsigned size : areaSizes)
        m.backupAreaSizes << size;
    return m;
}

QStringList bulkSummary(const sim::Keyboard &kb)
{
    QStringList lines;
    for (const QString &s : kb.summary())
        if (!s.contains(QLatin1String("IPR")) && !s.contains(QLatin1String("IPS")))
            lines << s;
    return lines;
}

void store(sim::Keyboard &kb, int category, int area, const QByteArray &data)
{
    // Writes straight into the simulator's memory, without any MIDI exchange.
    kb.editMemory([&](sim::Memory &m) { m.store(category, area, data, QStringLiteral("STORED")); });
}

QByteArray stored(sim::Keyboard &kb, int category, int area)
{
    return kb.memory().area(category, area).data;
}

bool occupied(sim::Keyboard &kb, int category, int area)
{
    return kb.memory().area(category, area).occupied;
}

QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
    return bytes;
}

}
