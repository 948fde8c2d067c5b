// Failure codes of commands and the texts the user sees for them.
#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace qel::vkpr::comm {

struct CommandErrorCode
{
    // Signed 32-bit; written "comm::CommandErrorCode::T" in signal and slot signatures.
    enum T : qint32 {
        NoError = 0,
        CommunicationError = 1,
        MemoryFull = 2,
        FileFormatError = 3,
        RetryOver = 4,
        Cancelled = 5,
        FileReadError = 6,
        FileWriteError = 7,
        KeyboardDataDifferent = 8,
        AreaEmpty = 9, // a receive found no data in the area
    };

    // The message shown for a code; empty for codes that show nothing (NoError, Cancelled, unknown).
    static QString message(T code);
    // Whether the detail text (usually a path) goes on a second line under the message.
    static bool showsDetail(T code);
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::CommandErrorCode::T)
