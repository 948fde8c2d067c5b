// What every command of the tool is wired to, whichever queue runs it: Ctrl-C goes the way of the
// window's Cancel button, a command that a caught signal cancelled is noted as work the signal
// stopped (for the exit status), and progress is a line on stderr when a person watches it there.
#pragma once

#include <QObject>
#include <QString>

namespace qel::vkpr::comm {
class AbstractCommand;
}

namespace qel::vkpr::cli {

class CommandFollower
{
public:
    enum class Units { Bytes, Percent };

    explicit CommandFollower(const QString &label, Units units = Units::Bytes);
    ~CommandFollower();
    CommandFollower(const CommandFollower &) = delete;
    CommandFollower &operator=(const CommandFollower &) = delete;

    // Each command heads its progress line with its own title (the files of a package).
    void useCommandTitles() { titled = true; }
    // The line shows what the caller reports through show(), not each command's own progress
    // (a snapshot: one line over all its areas).
    void useOwnProgress() { ownProgress = true; }
    void follow(comm::AbstractCommand *command);
    void show(qint64 done, qint64 total);

private:
    QObject context;
    QString label;
    const Units units;
    const bool showProgress;
    bool progressShown = false;
    bool titled = false;
    bool ownProgress = false;
    int shownPercent = -1;
};

}
