// A simulated keyboard: message pipeline, fault injection, transcript and the idle-state requests.
#include "Keyboard.h"

#include "ParameterTable.h"
#include "Wire.h"

#include <QDir>
#include <QTemporaryFile>

namespace qel::vkpr::sim {

// The hooks give KeyboardState the keyboard's unlocked internals. They run while handleMessage
// holds lock, a std::mutex that is not recursive, so a hook must never call one of the locking
// public methods.
Keyboard::Keyboard(const Model &model)
    : state(model)
    , parameters(state)
{
    // Started first, so state.now and transcript times count milliseconds from construction.
    clock.start();
    state.shortModelName = model.shortModelName;
    state.send = [this](const QByteArray &msg) { emitMessage(msg); };
    state.violation = [this](const QString &why, const QByteArray &msg) { violation(why, msg); };
    state.now = [this] { return clock.elapsed(); };
    state.memoryChanged = [this] { autoSave(); };
    state.alterStored = [this](int category, int area, QByteArray &data) { faults.alter(category, area, data); };
    state.storageProblem = [this](const QByteArray &block) { return storageProblem(block); };
}

std::unique_ptr<Keyboard> Keyboard::create(const QString &model, QString *error)
{
    const auto m = Model::byName(model);
    if (!m) {
        if (error)
            *error = QStringLiteral("unknown model \"%1\" (known: %2)").arg(model, Model::names().join(QStringLiteral(", ")));
        return nullptr;
    }
    return std::make_unique<Keyboard>(*m);
}

void Keyboard::setSender(Sender s)
{
    std::lock_guard<std::mutex> guard(lock);
    sender = std::move(s);
}

void Keyboard::handleMessage(const QByteArray &msg)
{
    // delivery serializes whole deliveries, send calls included, so the replies to one message are
    // handed over before those of the next. lock guards the state and is released before sending,
    // so a sender may call back into the keyboard.
    std::lock_guard<std::mutex> order(delivery);
    QVector<QPair<QByteArray, int>> out;
    Sender send;
    {
        std::lock_guard<std::mutex> guard(lock);
        const int type = Wire::typeOf(msg);
        // Counts rise before any fault is applied, so dropped and ignored messages still count
        // toward a later fault's N.
        const int countOfType = ++inCounts[type];
        ++inTotal;
        bool drop = false, corrupt = false, duplicate = false, reject = false;
        int delay = 0;
        QByteArray bytes = msg;
        for (const Fault &f : faults.matching(Direction::In, type, countOfType, inTotal)) {
            switch (f.action) {
            // The flag stays set: the matching message and every later one are recorded as ignored
            // until setSilent(false).
            case Fault::Action::Silent: silent = true; break;
            case Fault::Action::Drop: drop = true; break;
            case Fault::Action::Duplicate: duplicate = true; break;
            // Delays from several matching faults add up.
            case Fault::Action::Delay: delay += f.delayMs; break;
            case Fault::Action::Reject: reject = true; break;
            case Fault::Action::Corrupt: {
                // Offset size - 2 is the byte before the closing F7; an offset outside the message
                // leaves it unchanged and not marked corrupted.
                const int at = f.offset >= 0 ? f.offset : bytes.size() - 2;
                if (at >= 0 && at < bytes.size()) {
                    bytes[at] = char(bytes[at] ^ 0x01);
                    corrupt = true;
                }
                break;
            }
            case Fault::Action::Alter: break;  // applied when an area is stored
            }
        }
        if (silent || drop) {
            record(Direction::In, clock.elapsed(), bytes, silent ? QStringLiteral("ignored") : QStringLiteral("dropped"));
        } else {
            QString note = corrupt ? QStringLiteral("corrupted") : QString();
            if (delay > 0)
                note += (note.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("delayed");
            record(Direction::In, clock.elapsed(), bytes, note);
            // emitMessage adds replyDelayMs to every reply this message causes; it is reset
            // afterwards so later replies do not inherit it.
            replyDelayMs = delay;
            process(bytes, corrupt, reject);
            if (duplicate) {
                record(Direction::In, clock.elapsed(), bytes, QStringLiteral("duplicate"));
                // The copy is processed again with the same corruption, but a planned RJC is not
                // repeated.
                process(bytes, corrupt, false);
            }
            replyDelayMs = 0;
        }
        // outbox holds what emitMessage queued while processing; swapping empties it for the next
        // message.
        out.swap(outbox);
        send = sender;
    }
    if (send)
        for (const auto &m : out)
            send(m.first, m.second);
}

void Keyboard::process(const QByteArray &msg, bool corruptedOnPurpose, bool reject)
{
    const int type = Wire::typeOf(msg);
    // A planned RJC replaces normal handling. An exchange in progress names its block and drops
    // its staged blocks; otherwise the selected area is named.
    if (reject) {
        if (exchange)
            exchange->reject();
        else
            emitMessage(Wire::block(Wire::RJC, state.selectedCategory, 1, state.selectedArea));
        exchange.reset();
        seriesOpen = false;
        return;
    }
    // False once an EXI has closed the exchange between blocks, so a malformed message is then
    // only logged and does not abort the exchange.
    const bool midExchange = exchange && !exchange->closedByExi();
    // HBS is let through here because onPiece checks its frame and CRC itself.
    if (!Wire::hasFrame(msg) && type != Wire::HBS) {
        if (!corruptedOnPurpose)
            violation(QStringLiteral("not a message of this keyboard's protocol"), msg);
        if (midExchange) {
            exchange->reject();
            exchange.reset();
        }
        return;
    }
    if (type == Wire::ERR) {
        // The computer missed or could not read the last message: send it again, whatever it was.
        if (msg.size() != 8)
            violation(QStringLiteral("ERR of %1 bytes (8 expected)").arg(msg.size()), msg);
        // lastSent holds the message as emitted before outgoing faults, so the repeat is
        // unaltered. It passes through emitMessage again and counts as a new outgoing message for
        // fault matching.
        if (lastSent.isEmpty())
            violation(QStringLiteral("ERR before the keyboard sent anything"), msg);
        else
            emitMessage(lastSent);
        return;
    }
    if (exchange) {
        // An exchange closed by EXI that meets a message outside its continuation is committed,
        // and the message falls through to processIdle. seriesOpen then lets a later EBS close the
        // series without a violation.
        if (exchange->closedByExi() && !exchange->continuesWith(type)) {
            exchange->commit();
            exchange.reset();
            seriesOpen = true;
        } else if (type == Wire::IPS && !(msg.size() > 19 && Wire::readBits(msg, 18, 14) == ParameterTable::Execute)) {
            // Area selections may be written while a transfer runs.
            parameters.onWrite(msg);
            return;
        } else {
            const auto result = exchange->handle(type, msg, corruptedOnPurpose);
            // Done and Aborted both end the exchange; Done has already committed.
            if (result != BulkExchange::Result::Continue) {
                exchange.reset();
                seriesOpen = false;
            }
            return;
        }
    }
    processIdle(type, msg);
}

void Keyboard::processIdle(int type, const QByteArray &msg)
{
    switch (type) {
    case Wire::IPR:
        parameters.onRead(msg);
        return;
    case Wire::IPS:
        parameters.onWrite(msg);
        return;
    case Wire::SBS: {
        const int mode = msg.size() == 8 ? quint8(msg[6]) : -1;
        // Any other mode, or a message that is not 8 bytes long (mode -1), is refused with RJC.
        if (mode != 2 && mode != 3) {
            violation(QStringLiteral("SBS with mode %1 (2 or 3 expected)").arg(mode), msg);
            emitMessage(Wire::block(Wire::RJC, state.selectedCategory, 1, state.selectedArea));
            return;
        }
        seriesOpen = false;
        exchange = std::make_unique<BulkExchange>(state, mode);
        emitMessage(BulkExchange::sbsAck(state));
        return;
    }
    case Wire::EXI:
        // Keep-alive while the computer asks its user something; nothing to answer.
        if (msg.size() != 7)
            violation(QStringLiteral("EXI with a body"), msg);
        return;
    case Wire::EBS:
        // Accepted only while seriesOpen is set, which happens when an exchange closed by EXI is
        // committed.
        if (!seriesOpen)
            violation(QStringLiteral("EBS outside an exchange"), msg);
        seriesOpen = false;
        return;
    case Wire::RJC:
        // Closing a series, or a cancel that crossed the keyboard's own end of the exchange.
        seriesOpen = false;
        return;
    case Wire::HBS:
    case Wire::HBR:
    case Wire::ESS:
        // These three are also answered with RJC; other types reaching the default are only
        // logged.
        violation(QStringLiteral("%1 outside an exchange").arg(Wire::typeName(type)), msg);
        emitMessage(Wire::block(Wire::RJC, state.selectedCategory, 1, state.selectedArea));
        return;
    default:
        violation(QStringLiteral("%1 outside an exchange").arg(Wire::typeName(type)), msg);
        return;
    }
}

void Keyboard::emitMessage(const QByteArray &msg)
{
    // Set before outgoing faults apply, so an ERR brings back the message as it was meant, not the
    // corrupted or dropped form.
    lastSent = msg;
    const int type = Wire::typeOf(msg);
    const int countOfType = ++outCounts[type];
    ++outTotal;
    const qint64 now = clock.elapsed();
    int faultDelay = 0;
    bool drop = false, duplicate = false, corrupt = false;
    QByteArray bytes = msg;
    for (const Fault &f : faults.matching(Direction::Out, type, countOfType, outTotal)) {
        switch (f.action) {
        case Fault::Action::Drop: drop = true; break;
        case Fault::Action::Duplicate: duplicate = true; break;
        case Fault::Action::Delay: faultDelay += f.delayMs; break;
        case Fault::Action::Corrupt: {
            const int at = f.offset >= 0 ? f.offset : bytes.size() - 2;
            if (at >= 0 && at < bytes.size()) {
                bytes[at] = char(bytes[at] ^ 0x01);
                corrupt = true;
            }
            break;
        }
        default: break;
        }
    }
    // Example: busyUntil 1200, now 1000, latency 5, no reply delay and one delay fault of 100 give
    // 200 + 5 + 0 + 100 = 305 ms. The transcript time now + 305 is when the message is due.
    const int delay = int(qMax<qint64>(0, state.busyUntil - now)) + latencyMs + replyDelayMs + faultDelay;
    // A dropped message is recorded but not queued. It is still lastSent, so an ERR sends it
    // again.
    if (drop) {
        record(Direction::Out, now + delay, bytes, QStringLiteral("dropped"));
        return;
    }
    QString note = corrupt ? QStringLiteral("corrupted") : QString();
    if (faultDelay > 0)
        note += (note.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral("delayed");
    record(Direction::Out, now + delay, bytes, note);
    // Messages are only queued here; handleMessage gives the outbox to the sender after
    // processing.
    outbox.append({bytes, delay});
    if (duplicate) {
        record(Direction::Out, now + delay, bytes, QStringLiteral("duplicate"));
        outbox.append({bytes, delay});
    }
}

void Keyboard::violation(const QString &why, const QByteArray &msg)
{
    // Called with lock held, hence describeLocked rather than stateDescription.
    violationList << QStringLiteral("%1; state: %2; message: %3").arg(why, describeLocked(), Wire::hex(msg));
}

void Keyboard::record(Direction direction, qint64 ms, const QByteArray &bytes, const QString &fault)
{
    entries.append(TranscriptEntry{direction, ms, bytes, Wire::typeOf(bytes), fault});
    // The observer runs under lock and must not call any locking method of the keyboard.
    if (observer)
        observer(entries.last());
}

// The caller must hold lock.
QString Keyboard::describeLocked() const
{
    QString text = exchange ? exchange->describe() : QStringLiteral("idle");
    text += QStringLiteral("; selected category %1 mode %2 area %3")
                .arg(state.selectedCategory).arg(state.selectedMode).arg(state.selectedArea);
    return text;
}

void Keyboard::autoSave()
{
    if (saveDir.isEmpty())
        return;
    QString error;
    // A failure is kept in saveError. A later success does not clear it; only setAutoSaveDir does.
    if (!state.memory.saveTo(saveDir, &error))
        saveError = error;
}

QString Keyboard::storageProblem(const QByteArray &block)
{
    if (saveDir.isEmpty())
        return {};
    // The folder is the keyboard's memory: a block it could not keep is refused before it is
    // acknowledged, not lost after the computer has been told it arrived.
    QTemporaryFile probe(QDir(saveDir).filePath(QStringLiteral("store-XXXXXX.tmp")));
    if (probe.open() && probe.write(block) == block.size() && probe.flush())
        return {};
    saveError = QStringLiteral("cannot store a block in %1: %2").arg(saveDir, probe.errorString());
    return saveError;
}

void Keyboard::setObserver(std::function<void(const TranscriptEntry &)> o)
{
    std::lock_guard<std::mutex> guard(lock);
    observer = std::move(o);
}

void Keyboard::setShortModelName(bool keepsEight)
{
    std::lock_guard<std::mutex> guard(lock);
    state.shortModelName = keepsEight;
}

void Keyboard::setDeleteMs(int ms)
{
    std::lock_guard<std::mutex> guard(lock);
    state.deleteMs = qMax(0, ms);
}

void Keyboard::setLatencyMs(int ms)
{
    std::lock_guard<std::mutex> guard(lock);
    latencyMs = qMax(0, ms);
}

bool Keyboard::addFaults(const QString &text, QString *error)
{
    std::lock_guard<std::mutex> guard(lock);
    return faults.parse(text, error);
}

void Keyboard::addFault(const Fault &fault)
{
    std::lock_guard<std::mutex> guard(lock);
    faults.add(fault);
}

void Keyboard::clearFaults()
{
    std::lock_guard<std::mutex> guard(lock);
    faults.clear();
}

void Keyboard::setSilent(bool s)
{
    std::lock_guard<std::mutex> guard(lock);
    // Turning silence off drops any exchange without commit or RJC, so the keyboard returns idle.
    // Turning it on, or repeating the current value, leaves the exchange alone.
    if (silent && !s) {
        exchange.reset();
        seriesOpen = false;
    }
    silent = s;
}

bool Keyboard::isSilent() const
{
    std::lock_guard<std::mutex> guard(lock);
    return silent;
}

Memory Keyboard::memory() const
{
    std::lock_guard<std::mutex> guard(lock);
    // Returned by value: a copy taken under the lock.
    return state.memory;
}

void Keyboard::editMemory(const std::function<void(Memory &)> &edit)
{
    std::lock_guard<std::mutex> guard(lock);
    // edit runs under lock and must not call locking keyboard methods. autoSave follows whatever
    // edit changed.
    edit(state.memory);
    autoSave();
}

bool Keyboard::saveTo(const QString &dir, QString *error) const
{
    std::lock_guard<std::mutex> guard(lock);
    return state.memory.saveTo(dir, error);
}

bool Keyboard::loadFrom(const QString &dir, QString *error)
{
    std::lock_guard<std::mutex> guard(lock);
    // Loading neither autosaves nor fires memoryChanged.
    return state.memory.loadFrom(dir, error);
}

void Keyboard::setAutoSaveDir(const QString &dir)
{
    std::lock_guard<std::mutex> guard(lock);
    saveDir = dir;
    saveError.clear();
}

QString Keyboard::autoSaveError() const
{
    std::lock_guard<std::mutex> guard(lock);
    return saveError;
}

QVector<TranscriptEntry> Keyboard::transcript() const
{
    std::lock_guard<std::mutex> guard(lock);
    return entries;
}

QStringList Keyboard::summary() const
{
    std::lock_guard<std::mutex> guard(lock);
    QStringList lines;
    for (const TranscriptEntry &e : entries)
        lines << e.summary();
    return lines;
}

void Keyboard::clearTranscript()
{
    std::lock_guard<std::mutex> guard(lock);
    entries.clear();
}

QStringList Keyboard::violations() const
{
    std::lock_guard<std::mutex> guard(lock);
    return violationList;
}

void Keyboard::clearViolations()
{
    std::lock_guard<std::mutex> guard(lock);
    violationList.clear();
}

QByteArray Keyboard::displayImage() const
{
    std::lock_guard<std::mutex> guard(lock);
    return state.display;
}

int Keyboard::displayWrites() const
{
    std::lock_guard<std::mutex> guard(lock);
    return state.displayWrites;
}

int Keyboard::displayBlocks() const
{
    std::lock_guard<std::mutex> guard(lock);
    return state.displayBlocks;
}

bool Keyboard::inExchange() const
{
    std::lock_guard<std::mutex> guard(lock);
    return exchange != nullptr;
}

QString Keyboard::stateDescription() const
{
    std::lock_guard<std::mutex> guard(lock);
    return describeLocked();
}

Model Keyboard::model() const
{
    std::lock_guard<std::mutex> guard(lock);
    return state.memory.model();
}

int Keyboard::setting209() const
{
    std::lock_guard<std::mutex> guard(lock);
    return int(state.value209);
}

int Keyboard::directoryArea(int category) const
{
    std::lock_guard<std::mutex> guard(lock);
    // -1 for a category without an entry.
    return state.directoryArea.value(category, -1);
}

}
