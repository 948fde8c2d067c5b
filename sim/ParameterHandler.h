// The simulated keyboard's answers to parameter reads (IPR) and its handling of parameter writes (IPS).
#pragma once

#include "KeyboardState.h"

#include <QVector>

#include <optional>

namespace qel::vkpr::sim {

class ParameterHandler
{
public:
    explicit ParameterHandler(KeyboardState &state) : s(state) {}

    void onRead(const QByteArray &ipr);
    void onWrite(const QByteArray &ips);

private:
    struct Header
    {
        int category, kind, area, id, offset, count;
        bool indexesZero;
    };
    static Header header(const QByteArray &msg);
    // Checks what every read and write of a parameter shares; false after recording a violation.
    bool checkAddress(const Header &h, const QByteArray &msg, bool write);
    std::optional<QVector<quint32>> valuesFor(const Header &h, const QByteArray &msg);
    quint32 systemValue(int id, int element, const QByteArray &msg, bool &ok);
    void execute(const QByteArray &msg);

    KeyboardState &s;
};

}
