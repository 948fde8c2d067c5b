// Faults the simulated keyboard injects on request, and their textual form.
#pragma once

#include "TranscriptEntry.h"

#include <QList>
#include <QString>

namespace qel::vkpr::sim {

struct Fault
{
    enum class Action { Drop, Corrupt, Duplicate, Delay, Reject, Silent, Alter };

    Action action = Action::Drop;
    Direction direction = Direction::In;
    int type = -1;         // -1: any type
    int nth = 1;           // 1-based count among messages of `type` in `direction`; 0: every one
    int delayMs = 0;       // Delay
    int offset = -1;       // Corrupt: byte to flip; -1: the byte before F7. Alter: byte to flip (default 0)
    int category = -1;     // Alter: the stored area's category (31: a backup area)
    int area = -1;         // Alter: its index

    QString toString() const;
};

class FaultPlan
{
public:
    // Parses a list separated by commas, semicolons or blanks and adds it; on error adds nothing.
    //   drop:in|out:TYPE[:N]        the N-th message of TYPE never arrives
    //   corrupt:in|out:TYPE[:N][@K] bit 0 of byte K (default: the byte before F7) is flipped
    //   dup:in|out:TYPE[:N]         delivered twice
    //   delay:in|out:TYPE:N:MS      out: sent MS later; in: answered MS later
    //   rjc:TYPE[:N]                answered with RJC, which ends the exchange
    //   silent[:TYPE[:N]]           from then on (or from that incoming message on) as if unplugged
    //   alter:CATEGORY:AREA[@K]     bit 0 of byte K (default 0) of what the keyboard stores there is flipped
    // TYPE is a name (SBS), a number, or * for any; N is a number or * for every one.
    bool parse(const QString &text, QString *error);
    void add(const Fault &fault) { faults << fault; }
    void clear() { faults.clear(); }
    bool isEmpty() const { return faults.isEmpty(); }
    const QList<Fault> &all() const { return faults; }

    // The faults that apply to a message: countOfType and countAll are its 1-based counts.
    QList<Fault> matching(Direction direction, int type, int countOfType, int countAll) const;
    // Applies the alterations planned for an area to the data the keyboard stores there.
    void alter(int category, int area, QByteArray &data) const;

private:
    QList<Fault> faults;
};

}
