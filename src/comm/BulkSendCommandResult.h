// Result of a bulk send and its subclasses.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::comm {

struct BulkSendCommandResult
{
    CommandErrorCode::T error = CommandErrorCode::NoError;
    int category = 0;
    int area = 0;
    // Bytes the keyboard took; 0 when nothing went out (a declined replace, a failure).
    qint64 bytes = 0;
    // Only in a replace question: it stands for the whole bank or set whose first member is `area`.
    bool group = false;
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::BulkSendCommandResult)
