/*
 * Creates the one QCoreApplication on first call; later calls, or an existing application, return
 * at once.
 */
#include "fuzz_support.h"

#include <QCoreApplication>

namespace fuzzing {

void startApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vk-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

}
