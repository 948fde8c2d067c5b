// A failure the command-line tool reports as one line on stderr with a non-zero exit code.
#pragma once

#include <QString>

namespace qel::vkpr::cli {

class CliError
{
public:
    // Exit codes: 1 for a failure of the keyboard or the data, 2 for a usage mistake; an interruption
    // by a signal exits with the shell's 128 + signal number.
    enum Kind : int { Failure = 1, Usage = 2 };

    explicit CliError(const QString &message, Kind kind = Failure) : message(message), kind(kind) {}

    QString message;
    Kind kind;
};

}
