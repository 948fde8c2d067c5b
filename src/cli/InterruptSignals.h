// SIGINT and SIGTERM as a cancel request: the handler only writes to a pipe, the event loop does the rest.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace qel::vkpr::cli {

class InterruptSignals : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(InterruptSignals)

public:
    // Installs the handlers for the life of the object; one object per process.
    explicit InterruptSignals(QObject *parent = nullptr);
    ~InterruptSignals() override;

    // The installed object, or null.
    static InterruptSignals *instance();
    // The first signal caught so far, 0 for none; safe to ask from any thread at any time.
    static int caught();
    // The exit status a shell gives for the signal: 128 + its number.
    static int exitStatus(int signalNumber) { return 128 + signalNumber; }
    // Throws the interruption as a CliError when a signal has been caught (the work it stops is noted).
    static void throwIfCaught();
    // A caught signal's cancel stopped work that was under way (or not yet started); only then does
    // the tool exit with the signal's status. A signal after the work succeeded changes nothing.
    static void noteWorkStopped();
    static bool workStopped();

signals:
    // Emitted on the thread of the object's event loop once per caught signal.
    void interrupted(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *notifier = nullptr;
};

}
