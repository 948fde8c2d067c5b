// Short form of a transcript line for wire-sequence assertions.
#include "TranscriptEntry.h"

#include "Wire.h"

namespace qel::vkpr::sim {

QString TranscriptEntry::summary() const
{
    QString s = (direction == Direction::In ? QStringLiteral("in:") : QStringLiteral("out:")) + Wire::typeName(type);
    if (!fault.isEmpty())
        s += QLatin1Char('!') + fault;
    return s;
}

}
