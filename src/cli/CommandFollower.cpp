// Cancel on a signal, the note that it stopped work, and the progress line.
#include "cli/CommandFollower.h"

#include "cli/InterruptSignals.h"
#include "comm/AbstractCommand.h"
#include "comm/BulkSendCommandInfo.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace qel::vkpr::cli {

// Progress is drawn only when stderr is a terminal, so redirected output gets no carriage-return
// lines.
CommandFollower::CommandFollower(const QString &label, Units units)
    : label(label), units(units), showProgress(isatty(fileno(stderr)) != 0)
{
}

// Ends an open progress line so that later output starts on a fresh line.
CommandFollower::~CommandFollower()
{
    if (progressShown)
        QTextStream(stderr) << "\n";
}

// Every connection made here has the follower's own context object as receiver, so the connections
// end when the follower is destroyed.
void CommandFollower::follow(comm::AbstractCommand *command)
{
    if (InterruptSignals *interrupts = InterruptSignals::instance())
        QObject::connect(interrupts, &InterruptSignals::interrupted, command, &comm::AbstractCommand::cancel);
    // A signal caught between two commands of a series cancels the next one before it starts.
    if (InterruptSignals::caught())
        command->cancel();
    // Direct: the note must be there before whoever waits for the result reads the outcome.
    QObject::connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), &context,
                     [command] {
                         // Only a cancel made while a signal has been caught counts as stopped
                         // work; a cancel from elsewhere leaves the exit status alone.
                         if (command->error() == comm::CommandErrorCode::Cancelled && InterruptSignals::caught())
                             InterruptSignals::noteWorkStopped();
                     },
                     Qt::DirectConnection);
    // When a command starts, its non-empty title closes any open progress line and becomes the new
    // label. An empty title keeps the previous label.
    if (titled)
        QObject::connect(command, &comm::AbstractCommand::started, &context, [this](const QVariant &info) {
            const QString title = info.value<comm::BulkSendCommandInfo>().name;
            if (title.isEmpty())
                return;
            if (progressShown)
                QTextStream(stderr) << "\n";
            progressShown = false;
            label = title;
        });
    // With useOwnProgress() the commands' own progress is ignored and only the caller's show()
    // calls draw.
    if (!ownProgress)
        QObject::connect(command, &comm::AbstractCommand::progress, &context, [this](int done, int total) { show(done, total); });
}

void CommandFollower::show(qint64 done, qint64 total)
{
    if (!showProgress)
        return;
    // The percentage is integer arithmetic: 512 of 2048 gives 25. A total of zero or less gives 0
    // instead of dividing by zero.
    const int percent = total > 0 ? int(done * 100 / total) : 0;
    if (units == Units::Percent) {
        // In percent mode the line is redrawn only when the whole percentage changes; byte mode
        // redraws on every report. The leading "\r" overwrites the same line.
        if (percent == shownPercent)
            return;
        shownPercent = percent;
        QTextStream(stderr) << QStringLiteral("\r%1: %2%").arg(label).arg(percent);
    } else {
        QTextStream(stderr) << QLatin1Char('\r') << QCoreApplication::translate("vaultkeeper-cli", "%1: %2 of %3 bytes (%4%)").arg(label).arg(done).arg(total).arg(percent);
    }
    progressShown = true;
}

}
