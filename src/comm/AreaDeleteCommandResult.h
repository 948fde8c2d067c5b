// Result of an area delete (the error comes last here, unlike the bulk send result).
#pragma once

#include "comm/CommandErrorCode.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::comm {

struct AreaDeleteCommandResult
{
    int category = 0;
    int area = 0;
    CommandErrorCode::T error = CommandErrorCode::NoError;
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::AreaDeleteCommandResult)
