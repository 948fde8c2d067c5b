// Result of a file copy command: its error code and the paths it copied from and to.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::comm {

struct FileCopyCommandResult
{
    CommandErrorCode::T result = CommandErrorCode::NoError;
    QString source;
    QString target;
};

}

Q_DECLARE_METATYPE(qel::vkpr::comm::FileCopyCommandResult)
