// One area as the keyboard lists it.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::comm {

struct AreaData
{
    CommandErrorCode::T error = CommandErrorCode::NoError;
    int category = 0;
    int area = 0;
    // When false, name stays empty and size stays 0, because AreaDataCommand stops reading after
    // this flag.
    bool occupied = false;
    QString name;
    int size = 0;
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::AreaData)
