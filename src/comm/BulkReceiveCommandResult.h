// Result of a bulk receive: the bytes and the name the keyboard reported for the area.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::comm {

struct BulkReceiveCommandResult
{
    bool succeeded = false;
    int category = 0;
    int area = 0;
    QByteArray data;
    QString name;
    CommandErrorCode::T error = CommandErrorCode::NoError;
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::BulkReceiveCommandResult)
