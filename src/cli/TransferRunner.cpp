// Synchronous transfers for the command-line tool.
#include "cli/TransferRunner.h"

#include "cli/CliError.h"
#include "cli/InterruptSignals.h"
#include "comm/CommunicationThread.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace qel::vkpr::cli {

QVariant TransferRunner::run(const Registration &registration, const QString &label)
{
    // Progress goes to stderr, and only when a person watches it there.
    const bool showProgress = isatty(fileno(stderr)) != 0;
    QVariant result;
    bool finished = false;
    bool progressShown = false;
    InterruptSignals::throwIfCaught();
    QObject context;
    QEventLoop loop;
    const auto wire = [&](comm::AbstractCommand *command) {
        // Ctrl-C goes the way of the window's Cancel button: the command ends its exchange with RJC.
        if (InterruptSignals *interrupts = InterruptSignals::instance())
            QObject::connect(interrupts, &InterruptSignals::interrupted, command, &comm::AbstractCommand::cancel);
        QObject::connect(command, &comm::AbstractCommand::progress, &context, [&](int done, int total) {
            if (!showProgress)
                return;
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 0;
            QTextStream(stderr) << QLatin1Char('\r') << QCoreApplication::translate("vaultkeeper-cli", "%1: %2 of %3 bytes (%4%)").arg(label).arg(done).arg(total).arg(percent);
            progressShown = true;
        });
        QObject::connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), &context,
                         [&](const QVariant &value) {
                             result = value;
                             finished = true;
                             loop.quit();
                         });
    };
    if (!registration(wire))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: refused").arg(label));
    if (!finished)
        loop.exec();
    if (progressShown)
        QTextStream(stderr) << "\n";
    return result;
}

int TransferRunner::areaIndex(const data::KeyboardInfo *profile, const data::DataCategory *category, const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    const int first = profile->firstAreaNumber(category);
    const int count = profile->areaCount(category);
    if (!ok || number < first || number >= first + count)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 has areas %2 to %3, not \"%4\"")
                           .arg(category->upperName())
                           .arg(first)
                           .arg(first + count - 1)
                           .arg(text),
                       CliError::Usage);
    return number - first + profile->firstAreaIndex(category);
}

QString TransferRunner::errorText(comm::CommandErrorCode::T error)
{
    const QString text = comm::CommandErrorCode::message(error);
    return text.isEmpty() ? QStringLiteral("cancelled") : text;
}

void TransferRunner::waitForQueue(comm::KeyboardCommunicator &communicator)
{
    while (!communicator.communicationThread()->isIdle())
        QThread::msleep(5);
}

}
