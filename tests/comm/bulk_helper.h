// Fixtures of the transfer tests: a simulated keyboard on the virtual bus, a communicator connected to
// it, and a way to run one registered command to its end.
#pragma once

#include "app/GenericChecker.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/KeyboardCommunicator.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

namespace qel::vkpr::sim {
class Keyboard;
class VirtualKeyboard;
class Model;
}

namespace qel::vkpr::comm::bulktest {

// Collects what one command reports; lives on the test thread.
class Collector : public QObject
{
    Q_OBJECT

public:
    QList<QPair<int, int>> progress;
    QVariant result;
    int cancelDisables = 0;
    bool finished = false;
    // Connects a command's signals here (queued to the test thread).
    KeyboardCommunicator::Wiring wiring();
    // Waits for finished(QVariant); false on timeout.
    bool wait(int timeoutMs = 30000);

signals:
    void done();
};

// Answers the replace question and counts how often it was asked; can hold the question open
// for a while, emitting waitRequired() meanwhile as the window's checker does.
class TestChecker : public etc::GenericChecker
{
    Q_OBJECT

public:
    explicit TestChecker(bool answer, int holdMs = 0) : answer(answer), holdMs(holdMs) {}
    bool confirm(const QVariant &value) override;
    std::atomic<int> asked{0};
    QVariant lastQuestion;

private:
    const bool answer;
    const int holdMs;
};

class SimSetup
{
public:
    // A keyboard of `model` plugged into an emptied bus, time limits multiplied by timingScale,
    // a communicator connected to it and the keyboard identified as the current profile.
    explicit SimSetup(const QString &model, double timingScale);
    // Same with a hand-made model (for categories the three simulated models lack).
    SimSetup(const sim::Model &model, double timingScale);
    ~SimSetup();

    sim::Keyboard &kb();
    sim::VirtualKeyboard &virtualKeyboard() { return *keyboard; }
    KeyboardCommunicator &comm() { return *communicator; }
    bool connected() const;

    // Registers through the communicator and waits for the result.
    BulkSendCommandResult send(int category, int area, const QByteArray &bytes, etc::GenericChecker *checker,
                               const ExpectedArea &expected = {}, Collector *collector = nullptr);
    BulkReceiveCommandResult receive(int category, int area, const ExpectedArea &expected = {},
                                     Collector *collector = nullptr, bool emptyAccepted = false);
    // Queues a command made by the test (heavy priority) and waits for its result.
    QVariant run(AbstractCommand *command, Collector *collector = nullptr);

private:
    void start(double timingScale);

    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<KeyboardCommunicator> communicator;
};

// Ferro-A1 with the sequencer and music preset categories, which the three simulated models lack.
sim::Model presetModel();
// Ferro-B1 with its whole memory in backup areas of these sizes (a small layout keeps backups short).
sim::Model backupLayoutModel(const QList<unsigned> &areaSizes);
// The keyboard's transcript without the parameter messages: the bulk exchange alone.
QStringList bulkSummary(const sim::Keyboard &kb);
// Stores data in an area of the simulated keyboard directly.
void store(sim::Keyboard &kb, int category, int area, const QByteArray &data);
QByteArray stored(sim::Keyboard &kb, int category, int area);
bool occupied(sim::Keyboard &kb, int category, int area);
// Distinct bytes of a given length.
QByteArray pattern(int size, int seed);

}
