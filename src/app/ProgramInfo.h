// --version and --help of the window programs, answered before any window system is opened, so
// that packaging tools and shells can ask without a display.
#pragma once

#include <QString>

namespace qel::vkpr::etc {

class ProgramInfo
{
public:
    // "vaultkeeper-cli 1.0.0": what every program prints for --version.
    static QString versionLine(const QString &program);
    // Prints the version or the help text and returns true when the arguments ask for either.
    // help is printed as given, after a "Usage: PROGRAM [options]" line.
    static bool answered(int argc, char **argv, const QString &program, const QString &help);
};

}
