// A replace checker that lets every write through.
#include "app/AlwaysYesChecker.h"

namespace qel::vkpr::etc {

AlwaysYesChecker *AlwaysYesChecker::instance()
{
    // Never destroyed: commands on the worker thread may still hold it while the process ends.
    static AlwaysYesChecker *const checker = new AlwaysYesChecker;
    return checker;
}

bool AlwaysYesChecker::confirm(const QVariant &)
{
    return true;
}

}
