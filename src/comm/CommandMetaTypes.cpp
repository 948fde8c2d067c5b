// Meta-type registration of everything commands carry in signals.
#include "comm/CommandMetaTypes.h"

#include "comm/AreaData.h"
#include "comm/AreaDeleteCommandInfo.h"
#include "comm/AreaDeleteCommandResult.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/BulkSendCommandInfo.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/CategoryMemoryCommandInfo.h"
#include "comm/CategoryMemoryCommandResult.h"
#include "comm/CommandErrorCode.h"
#include "comm/FileCopyCommandResult.h"
#include "comm/GroupReplaceCheckCommandResult.h"
#include "file/PackageFile.h"

#include <QList>
#include <QVariant>

namespace qel::vkpr::comm {

void registerCommandMetaTypes()
{
    // A function-local static is initialised once, and C++ makes that initialisation thread-safe.
    // Concurrent first calls therefore run the lambda once, while the other callers wait for it to
    // finish.
    static const bool done = [] {
        qRegisterMetaType<QVariant>("QVariant");
        // Both spellings: the full name for QVariant and function-pointer connects, the short one
        // for string-based signatures written inside the qel::vkpr namespace.
        qRegisterMetaType<CommandErrorCode::T>("qel::vkpr::comm::CommandErrorCode::T");
        // The same type is registered under a second name. Both names map to one type id, so
        // either spelling works in queued connections.
        qRegisterMetaType<CommandErrorCode::T>("comm::CommandErrorCode::T");
        qRegisterMetaType<BulkSendCommandInfo>("qel::vkpr::comm::BulkSendCommandInfo");
        qRegisterMetaType<BulkSendCommandResult>("qel::vkpr::comm::BulkSendCommandResult");
        qRegisterMetaType<BulkReceiveCommandResult>("qel::vkpr::comm::BulkReceiveCommandResult");
        qRegisterMetaType<AreaDeleteCommandInfo>("qel::vkpr::comm::AreaDeleteCommandInfo");
        qRegisterMetaType<AreaDeleteCommandResult>("qel::vkpr::comm::AreaDeleteCommandResult");
        qRegisterMetaType<CategoryMemoryCommandInfo>("qel::vkpr::comm::CategoryMemoryCommandInfo");
        qRegisterMetaType<CategoryMemoryCommandResult>("qel::vkpr::comm::CategoryMemoryCommandResult");
        qRegisterMetaType<AreaData>("qel::vkpr::comm::AreaData");
        qRegisterMetaType<FileCopyCommandResult>("qel::vkpr::comm::FileCopyCommandResult");
        qRegisterMetaType<GroupReplaceCheckCommandResult>("qel::vkpr::comm::GroupReplaceCheckCommandResult");
        // The list type that DataSizesGetCommand returns as its result, and that readParameter
        // returns, so it can travel in a QVariant across threads.
        qRegisterMetaType<QList<unsigned>>("QList<unsigned>");
        // Package files are registered under their full name from the file namespace, as the
        // command records are.
        qRegisterMetaType<file::PackageFile>("qel::vkpr::file::PackageFile");
        return true;
    }();
    // The flag exists only to force the one-time initialisation; this silences the warning about
    // an unused variable.
    Q_UNUSED(done)
}

}
