// Texts of the command failure codes.
#include "comm/CommandErrorCode.h"

namespace qel::vkpr::comm {

QString CommandErrorCode::message(T code)
{
    switch (code) {
    case CommunicationError:
    case RetryOver:
        return QStringLiteral("Communication Error");
    case MemoryFull:
        return QStringLiteral("Memory Full");
    case FileFormatError:
        return QStringLiteral("File Format Error");
    case FileReadError:
        return QStringLiteral("File Read Error");
    case FileWriteError:
        return QStringLiteral("File Write Error");
    case KeyboardDataDifferent:
        return QStringLiteral("Keyboard Data is Different");
    case AreaEmpty:
        return QStringLiteral("Area is Empty");
    case NoError:
    case Cancelled:
        break;
    }
    return QString();
}

bool CommandErrorCode::showsDetail(T code)
{
    return code == FileFormatError || code == FileReadError;
}

}
