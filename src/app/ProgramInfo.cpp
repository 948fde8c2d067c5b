/*
 * Answers --version, --help and -h straight from argv, before any QApplication parses it;
 * arguments are scanned in order and the first match wins, so "--help --version" prints only the
 * help.
 */
#include "app/ProgramInfo.h"

#include <cstdio>
#include <cstring>

namespace qel::vkpr::etc {

QString ProgramInfo::versionLine(const QString &program)
{
    return program + QStringLiteral(" " VK_VERSION);
}

bool ProgramInfo::answered(int argc, char **argv, const QString &program, const QString &help)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", qPrintable(versionLine(program)));
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: %s [options]\n%s", qPrintable(program), qPrintable(help));
            return true;
        }
    }
    return false;
}

}
