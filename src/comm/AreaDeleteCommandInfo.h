// Start information of an area delete.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::comm {

struct AreaDeleteCommandInfo
{
    QString name;
    int category = 0;
    int area = 0;
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::AreaDeleteCommandInfo)
