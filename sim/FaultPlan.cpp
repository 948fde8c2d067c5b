// Parsing and matching of injected faults.
#include "FaultPlan.h"

#include "Wire.h"

#include <QRegularExpression>

namespace qel::vkpr::sim {

namespace {

// "*" and "any" (in any case) stand for every type and give -1. Anything else goes to
// Wire::typeFromName, and a negative result rejects the item.
bool parseType(const QString &text, int &type)
{
    if (text == QLatin1String("*") || text.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0) {
        type = -1;
        return true;
    }
    type = Wire::typeFromName(text);
    return type >= 0;
}

// "*" gives 0, the value for every one; written numbers must be positive, so "0" itself is
// rejected.
bool parseCount(const QString &text, int &nth)
{
    if (text == QLatin1String("*")) {
        nth = 0;
        return true;
    }
    bool ok = false;
    nth = text.toInt(&ok);
    return ok && nth > 0;
}

// Matches lower case only; the caller lowers the text first.
bool parseDirection(const QString &text, Direction &direction)
{
    if (text == QLatin1String("in"))
        direction = Direction::In;
    else if (text == QLatin1String("out"))
        direction = Direction::Out;
    else
        return false;
    return true;
}

// The '@' part is split off before the colons, so an offset is read whatever the verb; the verb
// check that follows rejects it on any verb but corrupt and alter. Fields the item does not set
// keep their Fault defaults, nth 1 and offset -1.
bool parseOne(const QString &item, Fault &f, QString &why)
{
    QString body = item;
    if (item.contains(QLatin1Char('@'))) {
        bool ok = false;
        f.offset = item.section(QLatin1Char('@'), 1).toInt(&ok);
        if (!ok || f.offset < 0) {
            why = QStringLiteral("bad byte offset");
            return false;
        }
        body = item.section(QLatin1Char('@'), 0, 0);
    }
    const QStringList p = body.split(QLatin1Char(':'));
    const QString verb = p.value(0).toLower();
    if (f.offset >= 0 && verb != QLatin1String("corrupt") && verb != QLatin1String("alter")) {
        why = QStringLiteral("only corrupt and alter take @offset");
        return false;
    }
    if (verb == QLatin1String("silent")) {
        f.action = Fault::Action::Silent;
        f.direction = Direction::In;
        // A bare "silent" matches the first incoming message of any type. Keyboard keeps its
        // silent flag once set, so this silences the keyboard from the start.
        if (p.size() == 1) {
            f.type = -1;
            f.nth = 1;
            return true;
        }
        if (p.size() > 3 || !parseType(p[1], f.type) || (p.size() == 3 && !parseCount(p[2], f.nth))) {
            why = QStringLiteral("expected silent[:TYPE[:N]]");
            return false;
        }
        return true;
    }
    if (verb == QLatin1String("alter")) {
        // Not a message fault: what the keyboard stores in one area differs from what it was sent.
        f.action = Fault::Action::Alter;
        f.direction = Direction::In;
        f.nth = 0;
        bool categoryOk = false, areaOk = false;
        f.category = p.value(1).toInt(&categoryOk);
        f.area = p.value(2).toInt(&areaOk);
        if (p.size() != 3 || !categoryOk || !areaOk || f.category < 0 || f.area < 0) {
            why = QStringLiteral("expected alter:CATEGORY:AREA[@K]");
            return false;
        }
        // Without "@K" the offset is 0: "alter:5:2" flips bit 0 of the first stored byte of
        // category 5, area 2.
        f.offset = qMax(0, f.offset);
        return true;
    }
    // rjc and silent always apply to incoming messages, so their text carries no direction.
    if (verb == QLatin1String("rjc")) {
        f.action = Fault::Action::Reject;
        f.direction = Direction::In;
        if (p.size() < 2 || p.size() > 3 || !parseType(p[1], f.type) || (p.size() == 3 && !parseCount(p[2], f.nth))) {
            why = QStringLiteral("expected rjc:TYPE[:N]");
            return false;
        }
        return true;
    }
    if (verb == QLatin1String("drop"))
        f.action = Fault::Action::Drop;
    else if (verb == QLatin1String("corrupt"))
        f.action = Fault::Action::Corrupt;
    else if (verb == QLatin1String("dup") || verb == QLatin1String("duplicate"))
        f.action = Fault::Action::Duplicate;
    else if (verb == QLatin1String("delay"))
        f.action = Fault::Action::Delay;
    else {
        why = QStringLiteral("unknown fault \"%1\"").arg(verb);
        return false;
    }
    // For delay, N is required and MS follows: "delay:out:ACK:2:150" splits into five parts and
    // gives direction Out, type ACK, nth 2, delayMs 150. The other verbs take 3 or 4 parts, with N
    // defaulting to 1.
    const bool delay = f.action == Fault::Action::Delay;
    const int minParts = delay ? 5 : 3;
    const int maxParts = delay ? 5 : 4;
    if (p.size() < minParts || p.size() > maxParts || !parseDirection(p[1].toLower(), f.direction)
        || !parseType(p[2], f.type) || (p.size() >= 4 && !parseCount(p[3], f.nth))) {
        why = delay ? QStringLiteral("expected delay:in|out:TYPE:N:MS")
                    : QStringLiteral("expected %1:in|out:TYPE[:N]").arg(verb);
        return false;
    }
    if (delay) {
        bool ok = false;
        f.delayMs = p[4].toInt(&ok);
        if (!ok || f.delayMs < 0) {
            why = QStringLiteral("bad delay");
            return false;
        }
    }
    return true;
}

}

QString Fault::toString() const
{
    // Indexed by Action, so the order must follow the enumerators of Fault::Action.
    static const char *const verbs[] = {"drop", "corrupt", "dup", "delay", "rjc", "silent", "alter"};
    const QString typeText = type < 0 ? QStringLiteral("*") : Wire::typeName(type);
    const QString count = nth == 0 ? QStringLiteral("*") : QString::number(nth);
    const QString verb = QString::fromLatin1(verbs[int(action)]);
    if (action == Action::Alter)
        return QStringLiteral("alter:%1:%2@%3").arg(category).arg(area).arg(offset);
    if (action == Action::Silent)
        return QStringLiteral("silent:%1:%2").arg(typeText, count);
    if (action == Action::Reject)
        return QStringLiteral("rjc:%1:%2").arg(typeText, count);
    QString s = QStringLiteral("%1:%2:%3:%4").arg(verb, direction == Direction::In ? "in" : "out", typeText, count);
    if (action == Action::Delay)
        s += QStringLiteral(":%1").arg(delayMs);
    if (action == Action::Corrupt && offset >= 0)
        s += QStringLiteral("@%1").arg(offset);
    return s;
}

bool FaultPlan::parse(const QString &text, QString *error)
{
    QList<Fault> parsed;
    // Runs of separators count as one and empty pieces are skipped, so empty text parses
    // successfully and adds nothing.
    const QStringList items = text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        Fault f;
        QString why;
        if (!parseOne(item.trimmed(), f, why)) {
            if (error)
                *error = QStringLiteral("fault \"%1\": %2").arg(item, why);
            return false;
        }
        parsed << f;
    }
    // Faults are gathered locally and appended only after every item has parsed, so a bad item
    // leaves the plan as it was.
    faults << parsed;
    return true;
}

QList<Fault> FaultPlan::matching(Direction direction, int type, int countOfType, int countAll) const
{
    QList<Fault> hits;
    for (const Fault &f : faults) {
        // Alter faults never match a message; they act when an area is stored, through alter().
        if (f.action == Fault::Action::Alter || f.direction != direction || (f.type >= 0 && f.type != type))
            continue;
        // A fault for any type counts all messages in its direction, and a typed one only messages
        // of its type: "drop:in:*:5" hits the fifth incoming message, while "drop:in:HBS:5" hits
        // the fifth incoming HBS.
        const int count = f.type < 0 ? countAll : countOfType;
        if (f.nth == 0 || f.nth == count)
            hits << f;
    }
    return hits;
}

void FaultPlan::alter(int category, int area, QByteArray &data) const
{
    // An offset at or past the end of the data is ignored. Two matching faults on the same byte
    // flip it back.
    for (const Fault &f : faults)
        if (f.action == Fault::Action::Alter && f.category == category && f.area == area && f.offset < data.size())
            data[f.offset] = char(data[f.offset] ^ 0x01);
}

}
