// Synchronous transfers for the command-line tool.
#include "cli/TransferRunner.h"

#include "cli/CliError.h"
#include "cli/InterruptSignals.h"
#include "comm/BulkSendCommandInfo.h"
#include "comm/CommunicationThread.h"
#include "comm/AreaDeleteSeries.h"
#include "comm/PackageSender.h"
#include "comm/RestoreSeries.h"
#include "comm/SendSeries.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/FileResult.h"
#include "file/SendPlan.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <type_traits>
#include <unistd.h>

namespace qel::vkpr::cli {

namespace {

// What every command of the tool is wired to: Ctrl-C goes the way of the window's Cancel button (the
// command ends its exchange with RJC), and progress is a line on stderr when a person watches it there.
class CommandFollower
{
public:
    explicit CommandFollower(const QString &label) : label(label), showProgress(isatty(fileno(stderr)) != 0) {}
    // Each command heads its progress line with its own title (the files of a package).
    void useCommandTitles() { titled = true; }
    ~CommandFollower()
    {
        if (progressShown)
            QTextStream(stderr) << "\n";
    }
    void follow(comm::AbstractCommand *command)
    {
        if (InterruptSignals *interrupts = InterruptSignals::instance())
            QObject::connect(interrupts, &InterruptSignals::interrupted, command, &comm::AbstractCommand::cancel);
        // A signal caught between two commands of a series cancels the next one before it starts.
        if (InterruptSignals::caught())
            command->cancel();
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
        QObject::connect(command, &comm::AbstractCommand::progress, &context, [this](int done, int total) {
            if (!showProgress)
                return;
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 0;
            QTextStream(stderr) << QLatin1Char('\r') << QCoreApplication::translate("vaultkeeper-cli", "%1: %2 of %3 bytes (%4%)").arg(label).arg(done).arg(total).arg(percent);
            progressShown = true;
        });
    }

private:
    QObject context;
    QString label;
    const bool showProgress;
    bool progressShown = false;
    bool titled = false;
};

// Runs a series of commands (a send, a delete, with the keep before it) to its end.
template <typename Series>
void runSeries(Series &series, comm::KeyboardCommunicator &communicator, const QString &label)
{
    InterruptSignals::throwIfCaught();
    QEventLoop loop;
    {
        CommandFollower follower(label);
        series.setWiring([&follower](comm::AbstractCommand *command) { follower.follow(command); });
        QObject::connect(&series, &Series::finished, &loop, &QEventLoop::quit);
        if constexpr (std::is_same_v<decltype(series.start()), bool>) {
            if (!series.start())
                throw CliError(QStringLiteral("%1: refused").arg(label));
        } else {
            series.start();
        }
        if (!series.isFinished())
            loop.exec();
    }
    TransferRunner::waitForQueue(communicator);
}

}

QVariant TransferRunner::run(const Registration &registration, const QString &label)
{
    QVariant result;
    bool finished = false;
    InterruptSignals::throwIfCaught();
    QObject context;
    QEventLoop loop;
    CommandFollower follower(label);
    const auto wire = [&](comm::AbstractCommand *command) {
        follower.follow(command);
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
    return result;
}

void TransferRunner::run(comm::SendSeries &series, comm::KeyboardCommunicator &communicator, const QString &label)
{
    runSeries(series, communicator, label);
}

void TransferRunner::run(comm::AreaDeleteSeries &series, comm::KeyboardCommunicator &communicator,
                         const QString &label)
{
    runSeries(series, communicator, label);
}

void TransferRunner::run(comm::RestoreSeries &series, comm::KeyboardCommunicator &communicator, const QString &label)
{
    runSeries(series, communicator, label);
}

void TransferRunner::run(comm::PackageSender &sender, const file::PackageFile &package,
                         comm::KeyboardCommunicator &communicator)
{
    InterruptSignals::throwIfCaught();
    QEventLoop loop;
    {
        CommandFollower follower(QString{});
        follower.useCommandTitles();
        sender.setWiring([&follower](comm::AbstractCommand *command) { follower.follow(command); });
        QObject::connect(&sender, &comm::PackageSender::finished, &loop, &QEventLoop::quit);
        sender.send(package);
        if (sender.isRunning())
            loop.exec();
        sender.setWiring({});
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

QString TransferRunner::fileProblem(int fileResult, const data::DataCategory *category)
{
    return file::SendPlan::problemText(fileResult, category);
}

void TransferRunner::waitForQueue(comm::KeyboardCommunicator &communicator)
{
    while (!communicator.communicationThread()->isIdle())
        QThread::msleep(5);
}

}
