// Result of the check before a group send: the member areas holding data and the user's answer.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QList>
#include <QMetaType>

namespace qel::vkpr::comm {

struct GroupReplaceCheckCommandResult
{
    CommandErrorCode::T error = CommandErrorCode::NoError;
    QList<int> occupied;   // member area indexes that hold data
    bool declined = false; // the group holds data and may not be replaced
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::GroupReplaceCheckCommandResult)
