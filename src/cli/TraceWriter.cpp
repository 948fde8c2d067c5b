#include "cli/TraceWriter.h"

#include "comm/MidiLogEntry.h"
#include "comm/MidiLogLine.h"

#include <QDateTime>

#include <cstdio>

namespace qel::vkpr::cli {

void TraceWriter::tapped(Direction direction, const QByteArray &message)
{
    const comm::MidiLogEntry entry =
        comm::MidiLogEntry::capture(direction == Direction::Sent, message, QDateTime::currentMSecsSinceEpoch());
    // UTF-8 whatever the locale, so the "…" of a cut message reads the same everywhere.
    const QByteArray line = comm::MidiLogLine::text(entry).toUtf8() + '\n';
    std::lock_guard<std::mutex> lock(writeMutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

}
