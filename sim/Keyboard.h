// A simulated keyboard: SysEx messages from the computer in, its replies out, independent of any transport.
#pragma once

#include "BulkExchange.h"
#include "FaultPlan.h"
#include "KeyboardState.h"
#include "ParameterHandler.h"
#include "TranscriptEntry.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>

namespace qel::vkpr::sim {

class Keyboard
{
public:
    // Receives every message the keyboard sends, with the delay after which it reaches the wire.
    using Sender = std::function<void(const QByteArray &msg, int delayMs)>;

    explicit Keyboard(const Model &model);
    // "Ferro-A1", "Ferro-B1", "Ferro-B2" (or their identifiers); null with a reason otherwise.
    static std::unique_ptr<Keyboard> create(const QString &model, QString *error = nullptr);
    Keyboard(const Keyboard &) = delete;
    Keyboard &operator=(const Keyboard &) = delete;

    void setSender(Sender sender);
    // One whole SysEx message from the computer. Replies go out through the sender before this returns.
    void handleMessage(const QByteArray &sysex);

    // Behaviour switches.
    void setShortModelName(bool keepsEight);  // answers the model name only as 8 values
    void setDeleteMs(int ms);                 // how long deleting an area takes
    void setLatencyMs(int ms);                // every reply reaches the wire this much later, as on a real keyboard
    bool addFaults(const QString &text, QString *error = nullptr);  // FaultPlan::parse syntax
    void addFault(const Fault &fault);
    void clearFaults();
    // As if unplugged: nothing is taken or answered. Leaving it drops any exchange in progress.
    void setSilent(bool silent);
    bool isSilent() const;

    // Memory, as a copy or edited in place; safe from any thread.
    Memory memory() const;
    void editMemory(const std::function<void(Memory &)> &edit);
    bool saveTo(const QString &dir, QString *error = nullptr) const;
    bool loadFrom(const QString &dir, QString *error = nullptr);
    // Saves the memory to dir after every change that reaches it; the last failure is kept.
    void setAutoSaveDir(const QString &dir);
    QString autoSaveError() const;

    // Called with every transcript line as it is recorded, under the keyboard's lock: it must not call back.
    void setObserver(std::function<void(const TranscriptEntry &)> observer);

    // What happened.
    QVector<TranscriptEntry> transcript() const;
    QStringList summary() const;              // TranscriptEntry::summary() of every line
    void clearTranscript();
    QStringList violations() const;           // requests the keyboard did not expect, with hex dump and state
    void clearViolations();
    QByteArray displayImage() const;
    int displayWrites() const;
    int displayBlocks() const;
    bool inExchange() const;
    QString stateDescription() const;
    Model model() const;
    int setting209() const;
    int directoryArea(int category) const;    // -1 when never pointed at

private:
    void process(const QByteArray &msg, bool corruptedOnPurpose, bool reject);
    void processIdle(int type, const QByteArray &msg);
    void emitMessage(const QByteArray &msg);
    void violation(const QString &why, const QByteArray &msg);
    void record(Direction direction, qint64 ms, const QByteArray &bytes, const QString &fault);
    QString describeLocked() const;
    void autoSave();
    // Why a block cannot be kept in the memory folder; empty when it can (or there is none).
    QString storageProblem(const QByteArray &block);

    mutable std::mutex lock;       // guards everything below
    std::mutex delivery;           // keeps replies in the order of the messages that caused them
    Sender sender;
    std::function<void(const TranscriptEntry &)> observer;
    QElapsedTimer clock;
    KeyboardState state;
    ParameterHandler parameters;
    std::unique_ptr<BulkExchange> exchange;
    bool seriesOpen = false;       // the last exchange ended with EXI; EBS or RJC may close the series
    FaultPlan faults;
    bool silent = false;
    QHash<int, int> inCounts, outCounts;
    int inTotal = 0, outTotal = 0;
    int replyDelayMs = 0;          // extra delay for replies to the message being handled
    int latencyMs = 0;             // delay of every reply
    QByteArray lastSent;
    QVector<QPair<QByteArray, int>> outbox;
    QVector<TranscriptEntry> entries;
    QStringList violationList;
    QString saveDir;
    QString saveError;
};

}
