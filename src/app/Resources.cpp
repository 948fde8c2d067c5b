/*
 * Registers the resources and generated collections once per process, however often
 * initResources() is called.
 */
#include "app/Resources.h"

#include <QtGlobal>

static void initCoreResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(generated);
}

namespace qel::vkpr::etc {
void initResources()
{
    static const bool done = (initCoreResources(), true);
    Q_UNUSED(done);
}
}
