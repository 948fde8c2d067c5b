// Texts of the command failure codes.
#include "comm/CommandErrorCode.h"

#include <QCoreApplication>

namespace qel::vkpr::comm {

QString CommandErrorCode::message(T code)
{
    switch (code) {
    // RetryOver shares the communication text, so the user sees the same message for both codes.
    case CommunicationError:
    case RetryOver:
        return QCoreApplication::translate("CommandErrorCode", "Communication Error");
    case MemoryFull:
        return QCoreApplication::translate("CommandErrorCode", "Memory Full");
    case FileFormatError:
        return QCoreApplication::translate("CommandErrorCode", "File Format Error");
    case FileReadError:
        return QCoreApplication::translate("CommandErrorCode", "File Read Error");
    case FileWriteError:
        return QCoreApplication::translate("CommandErrorCode", "File Write Error");
    case KeyboardDataDifferent:
        return QCoreApplication::translate("CommandErrorCode", "Keyboard Data is Different");
    case AreaEmpty:
        return QCoreApplication::translate("CommandErrorCode", "Area is Empty");
    // NoError and Cancelled leave the switch with nothing to show. An out-of-range value also
    // falls through to the empty string after the switch.
    case NoError:
    case Cancelled:
        break;
    }
    return QString();
}

bool CommandErrorCode::showsDetail(T code)
{
    // Only the two file-reading problems put the detail on a second line; FileWriteError shows its
    // message alone.
    return code == FileFormatError || code == FileReadError;
}

}
