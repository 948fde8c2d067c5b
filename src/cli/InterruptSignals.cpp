// Self-pipe: write() is async-signal-safe, a QSocketNotifier brings the news to the event loop.
#include "cli/InterruptSignals.h"

#include "cli/CliError.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qel::vkpr::cli {

namespace {

// The ends of the self-pipe, shared by the handler and the installed object; both are -1 when
// nothing is installed.
int pipeFds[2] = {-1, -1};
// Only the first signal number is kept: the compare-exchange succeeds only while the value is
// still 0.
std::atomic<int> firstSignal{0};
// Set when a signal ended work; read only together with a caught signal.
std::atomic<bool> stoppedWork{false};
InterruptSignals *installed = nullptr;

// Uses only an atomic and write(). errno is saved and restored, so the interrupted code sees its
// own value.
extern "C" void onSignal(int number)
{
    const int saved = errno;
    int expected = 0;
    firstSignal.compare_exchange_strong(expected, number);
    // The signal number travels as one byte, and readPipe reads it back unsigned.
    const char byte = char(number);
    // A full pipe already holds a wake-up; nothing else can be done here.
    [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

// SA_RESTART makes system calls interrupted by the signal resume instead of failing with EINTR.
void install(int number)
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A second Ctrl-C while the cancel runs ends the program the ordinary way.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(number, &action, nullptr);
}

void restore(int number)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

}

// Only the first instance installs, and only when the pipe opens. Any other instance stays inert,
// and instance() keeps returning the first.
InterruptSignals::InterruptSignals(QObject *parent) : QObject(parent)
{
    if (installed || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    installed = this;
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &InterruptSignals::readPipe);
    install(SIGINT);
    install(SIGTERM);
}

// An instance that never installed leaves the shared state untouched.
InterruptSignals::~InterruptSignals()
{
    if (installed != this)
        return;
    restore(SIGINT);
    restore(SIGTERM);
    delete notifier;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
    installed = nullptr;
}

InterruptSignals *InterruptSignals::instance()
{
    return installed;
}

int InterruptSignals::caught()
{
    return firstSignal.load();
}

void InterruptSignals::throwIfCaught()
{
    // The error's kind carries exitStatus(number), not 1 or 2. By the rule in CliError, SIGINT (2)
    // gives 130.
    const int number = caught();
    if (number == 0)
        return;
    noteWorkStopped();
    throw CliError(QStringLiteral("interrupted"), CliError::Kind(exitStatus(number)));
}

void InterruptSignals::noteWorkStopped()
{
    stoppedWork = true;
}

// Reports stopped work only when a signal was also caught.
bool InterruptSignals::workStopped()
{
    return stoppedWork.load() && caught() != 0;
}

// The non-blocking read drains every queued byte in one wake-up and stops when the pipe is empty;
// one signal is emitted per byte.
void InterruptSignals::readPipe()
{
    char byte = 0;
    while (::read(pipeFds[0], &byte, 1) == 1)
        emit interrupted(int(quint8(byte)));
}

}
