// Start information of a category memory query, taken from the keyboard profile.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::comm {

struct CategoryMemoryCommandInfo
{
    int areaSize = 0;
    int areaCount = 0;
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::CategoryMemoryCommandInfo)
