// Memory use of one category in bytes.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::comm {

// Filled by CategoryMemoryCommand. On failure, error is CommunicationError and used is 0, while
// total keeps any value already read.
struct CategoryMemoryCommandResult
{
    CommandErrorCode::T error = CommandErrorCode::NoError;
    int used = 0;
    int total = 0;
    int category = 0;
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::CategoryMemoryCommandResult)
