// wav-convert IN OUT: the file a WAV file becomes on the keyboard's SD card (44.1 kHz, 16-bit stereo).
#include "cli/CardArguments.h"
#include "cli/TransferRunner.h"
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "comm/WaveFileConvertCommand.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>

namespace qel::vkpr::cli {

class WavConvertSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("wav-convert"); }
    QString arguments() const override { return QStringLiteral("IN OUT"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "convert a WAV file into the SD card's format (no keyboard needed)");
    }
    QList<QCommandLineOption> options() const override
    {
        // The option takes a value; CardArguments::quality reads it from the shared parser.
        return {{QStringLiteral("quality"),
                 QCoreApplication::translate("vaultkeeper-cli", "wav-convert, card-import: resampling quality, standard (the default) or high."),
                 QStringLiteral("QUALITY")}};
    }

    void run(CliContext &context, const QStringList &args) override
    {
        // Exactly two positional arguments must follow the subcommand name, input then output.
        if (args.size() != 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "wav-convert takes an input and an output file"), CliError::Usage);
        const audio::ResamplingQuality quality = CardArguments::quality(context.parser());
        const QString in = args.at(0);
        // Only the output is made absolute, so the existence check and the command use the same
        // full path; the input stays as typed.
        const QString out = QFileInfo(args.at(1)).absoluteFilePath();
        // An existing output file is never overwritten; the message names the path as typed.
        if (QFileInfo::exists(out))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 already exists; choose another output name").arg(args.at(1)));
        // Created with new because TransferRunner::run takes ownership of it; nothing here deletes
        // it.
        auto *command = new comm::WaveFileConvertCommand(in, out);
        command->setResamplingQuality(quality);
        // The progress line is headed by the input's file name without its directory.
        const comm::FileCopyCommandResult result = TransferRunner::run(command, QFileInfo(in).fileName());
        // Any code other than NoError, including the FileWriteError the runner starts from,
        // becomes a failure worded by errorText.
        if (result.result != comm::CommandErrorCode::NoError)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot convert %1: %2").arg(in, TransferRunner::errorText(result.result)));
        // The text reports the fixed target format; the JSON gives only the output path as typed,
        // under "file".
        context.print(QCoreApplication::translate("vaultkeeper-cli", "%1: 44100 Hz, 16-bit stereo").arg(args.at(1)),
                      QJsonObject{{QStringLiteral("file"), args.at(1)}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::WavConvertSubcommand)
