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
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::BulkSendCommandResult)
