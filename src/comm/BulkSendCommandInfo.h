// Start information of a bulk send: the label shown while it runs and the target area.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::comm {

struct BulkSendCommandInfo
{
    QString name;
    int category = 0;
    int area = 0;
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::BulkSendCommandInfo)
