// Synchronous transfers for the command-line tool.
#include "cli/TransferRunner.h"

#include "cli/CliError.h"
#include "comm/BulkDumpCommand.h"
#include "comm/CommunicationThread.h"
#include "comm/SendSeries.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"

#include <QEventLoop>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace qel::vkpr::cli {

namespace {

// Connects a command's progress to a line on stderr, shown only when a person watches it there.
class ProgressLine
{
public:
    explicit ProgressLine(const QString &label) : label(label), enabled(isatty(fileno(stderr)) != 0) {}
    ~ProgressLine()
    {
        if (shown)
            QTextStream(stderr) << "\n";
    }
    void follow(comm::AbstractCommand *command)
    {
        QObject::connect(command, &comm::AbstractCommand::progress, &context, [this](int done, int total) {
            if (!enabled)
                return;
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 0;
            QTextStream(stderr) << QStringLiteral("\r%1: %2 of %3 bytes (%4%)").arg(label).arg(done).arg(total).arg(percent);
            shown = true;
        });
    }

private:
    QObject context;
    const QString label;
    const bool enabled;
    bool shown = false;
};

}

QVariant TransferRunner::run(const Registration &registration, const QString &label)
{
    QVariant result;
    bool finished = false;
    QObject context;
    QEventLoop loop;
    ProgressLine line(label);
    const auto wire = [&](comm::AbstractCommand *command) {
        line.follow(command);
        QObject::connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), &context,
                         [&](const QVariant &value) {
                             result = value;
                             finished = true;
                             loop.quit();
                         });
    };
    if (!registration(wire))
        throw CliError(QStringLiteral("%1: refused").arg(label));
    if (!finished)
        loop.exec();
    return result;
}

void TransferRunner::run(comm::SendSeries &series, comm::KeyboardCommunicator &communicator, const QString &label)
{
    QEventLoop loop;
    {
        ProgressLine line(label);
        series.setWiring([&line](comm::AbstractCommand *command) { line.follow(command); });
        QObject::connect(&series, &comm::SendSeries::finished, &loop, &QEventLoop::quit);
        series.start();
        if (!series.isFinished())
            loop.exec();
    }
    waitForQueue(communicator);
}

int TransferRunner::areaIndex(const data::KeyboardInfo *profile, const data::DataCategory *category, const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    const int first = profile->firstAreaNumber(category);
    const int count = profile->areaCount(category);
    if (!ok || number < first || number >= first + count)
        throw CliError(QStringLiteral("%1 has areas %2 to %3, not \"%4\"")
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
    while (communicator.communicationThread()->highestNonEmpty() >= 0)
        QThread::msleep(5);
    // The last one may have been taken but not begun yet.
    QThread::msleep(20);
    while (comm::BulkDumpCommand::bulkTransferRunning())
        QThread::msleep(5);
}

}
