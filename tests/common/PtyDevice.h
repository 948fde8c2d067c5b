// A pseudo-terminal standing in for a raw MIDI device: the master is the far end of the cable.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

class PtyDevice
{
public:
    // Raw: the line discipline passes every byte through from the start. Left cooked, it is up to
    // the code under test to make the line raw (which its tests then check).
    enum class Mode { AsCreated, Raw };

    explicit PtyDevice(Mode mode = Mode::AsCreated)
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        path = QString::fromLocal8Bit(ptsname(master));
        termios tio{};
        if (mode == Mode::Raw && tcgetattr(master, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(master, TCSANOW, &tio);
        }
    }
    ~PtyDevice()
    {
        if (master >= 0)
            ::close(master);
    }
    PtyDevice(const PtyDevice &) = delete;
    PtyDevice &operator=(const PtyDevice &) = delete;

    bool write(const QByteArray &bytes) { return ::write(master, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
    // Reads until `count` bytes came or timeoutMs passed.
    QByteArray read(int count, int timeoutMs)
    {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
                break;
            char buffer[512];
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, int(n));
        }
        return got;
    }

    int master = -1;
    QString path;
};

}
