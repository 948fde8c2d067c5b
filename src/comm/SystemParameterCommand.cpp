// System parameter access shared by the query and transfer commands.
#include "comm/SystemParameterCommand.h"

#include "midi/DeviceHandler.h"

#include <algorithm>

namespace qel::vkpr::comm {

namespace {
// Category and kind given to the base for every message this command builds; NameHalf is how many
// values each of the two name requests asks for.
constexpr int SystemCategory = 0;
constexpr int SystemKind = 3;
constexpr int NameHalf = 8;
}

SystemParameterCommand::SystemParameterCommand(midi::DeviceHandler *device, QObject *parent)
    : IndividualParameterCommand(device, SystemCategory, SystemKind, parent)
{
}

bool SystemParameterCommand::portsOpen()
{
    if (device && device->isOpen())
        return true;
    // The command fails and stops here, so a caller only has to return when this answers false.
    errorCode = CommandErrorCode::CommunicationError;
    stop();
    return false;
}

bool SystemParameterCommand::isInForce(const Selection &w) const
{
    for (const Selection &s : inForce) {
        // Only the first entry for a number counts: the same value means in force, while a
        // different value or an unknown number means the write must go out.
        if (s.number == w.number)
            return s.value == w.value;
    }
    return false;
}

bool SystemParameterCommand::select(std::initializer_list<Selection> writes)
{
    // Only a leading run is left out: a later write may depend on an earlier one going out first.
    const Selection *from = writes.begin();
    while (from != writes.end() && isInForce(*from))
        ++from;
    if (from == writes.end())
        return true;
    // inForce changes only after both rounds succeed, so a failed probe leaves the record as it
    // was and nothing unconfirmed is skipped later.
    QVector<Selection> made = inForce;
    for (int round = 0; round < 2; ++round) {
        for (const Selection *w = from; w != writes.end(); ++w)
            writeParameter(w->number, w->value);
        if (round == 0 && !awaitKeyboard())
            return false;
    }
    // Every write, skipped leading ones included, replaces the value kept for its number or is
    // appended; selecting area 5 after area 3 replaces the SelectArea entry.
    for (const Selection &w : writes) {
        auto same = std::find_if(made.begin(), made.end(), [&](const Selection &s) { return s.number == w.number; });
        if (same != made.end())
            same->value = w.value;
        else
            made.append(w);
    }
    inForce = made;
    return true;
}

QString SystemParameterCommand::readAreaName(bool *ok)
{
    const QList<unsigned> first = readParameter(NameHalf, AreaName, 0);
    const QList<unsigned> second = readParameter(NameHalf, AreaName, NameHalf);
    const bool good = first.size() == NameHalf && second.size() == NameHalf;
    if (ok)
        *ok = good;
    return good ? valuesToText(first + second) : QString();
}

QList<unsigned> SystemParameterCommand::readAreaValues(int category, int area)
{
    if (!select({{SelectCategory, category}, {SelectMode, AreaAccess}, {SelectArea, area}}))
        return {};
    return readParameter(1, AreaSize, 0);
}

QList<unsigned> SystemParameterCommand::readAreaSizes(int category)
{
    if (!select({{SelectCategory, category}, {SelectMode, AreaEnumeration}}))
        return {};
    const QList<unsigned> count = readParameter(1, CategoryAreaCount, 0);
    if (count.isEmpty())
        return {};
    QList<unsigned> sizes;
    // The category and mode chosen above are not rewritten, because they are not in this list;
    // only SelectArea goes out, unless it already holds i. One failed read empties the whole
    // result rather than shortening it.
    for (unsigned i = 0; i < count.first(); ++i) {
        if (!select({{SelectArea, int(i)}}))
            return {};
        const QList<unsigned> size = readParameter(1, AreaSize, 0);
        if (size.isEmpty())
            return {};
        sizes.append(size.first());
    }
    return sizes;
}

QString SystemParameterCommand::valuesToText(const QList<unsigned> &values)
{
    QString text;
    // Each value becomes one UTF-16 code unit and a 0 ends the text, so {65, 66, 0, 67} gives
    // "AB".
    for (unsigned v : values) {
        if (v == 0)
            break;
        text.append(QChar(char16_t(v)));
    }
    return text;
}

void SystemParameterCommand::step()
{
    // Queued on its own it only stops.
    stop();
}

QVariant SystemParameterCommand::result() const
{
    return {};
}

}
