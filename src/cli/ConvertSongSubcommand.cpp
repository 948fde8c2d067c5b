// convert-song IN OUT: writes the Song file that sending IN to a song area would carry.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "file/NewFile.h"
#include "file/SongDataFile.h"
#include "song/SongConverter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>

namespace qel::vkpr::cli {

// Needs no keyboard: it never asks the context for a communicator, so it runs with nothing
// connected.
class ConvertSongSubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("convert-song"); }
    QString arguments() const override { return QStringLiteral("IN OUT"); }
    QString summary() const override
    {
        return QCoreApplication::translate("vaultkeeper-cli", "convert a Standard MIDI File or older song file into a Song file (no keyboard needed)");
    }

    void run(CliContext &context, const QStringList &args) override
    {
        if (args.size() != 2)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "convert-song takes an input and an output file"), CliError::Usage);
        const QString in = args.at(0);
        const QString out = args.at(1);
        // The input kind is decided from the path alone, before the file is read.
        if (song::SongConverter::kindForPath(in) == song::SongConverter::Kind::None)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 is not a .mid, .smf, .cmf or .cm2 file").arg(in));
        // A converted song never replaces a file the user already has.
        if (QFileInfo::exists(out))
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 already exists; choose another output name").arg(out));

        // Conversion runs only after the output name was found free, so no work is spent on an
        // output that would be refused.
        const song::SongConverter::Output converted = song::SongConverter::convertFile(in);
        if (converted.result != song::ConversionResult::Success)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot convert %1: %2").arg(in, converted.reason));
        const QByteArray bytes = file::SongDataFile::wrapConverted(converted.song);

        QString why;
        // NoReplace catches a file that appeared after the earlier existence check. That case gets
        // the same message as the check.
        const file::NewFile::Status written = file::NewFile::write(out, bytes, file::NewFile::Mode::NoReplace, &why);
        if (written == file::NewFile::Status::Exists)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 already exists; choose another output name").arg(out));
        if (written != file::NewFile::Status::Success)
            throw CliError(QCoreApplication::translate("vaultkeeper-cli", "cannot write %1: %2").arg(out, why));

        // The song name is cut at its first NUL: "ABC" followed by padding NULs gives "ABC", and a
        // name without a NUL stays whole.
        const QString name = QString::fromLatin1(converted.name).section(QLatin1Char('\0'), 0, 0);
        // The size is that of the wrapped file as written. The near-full note is a suffix in text
        // and a boolean in JSON.
        context.print(QCoreApplication::translate("vaultkeeper-cli", "%1: song \"%2\", %3 bytes%4")
                          .arg(out, name)
                          .arg(bytes.size())
                          .arg(converted.nearFull ? QCoreApplication::translate("vaultkeeper-cli", " (the keyboard's song memory is nearly full)") : QString()),
                      QJsonObject{{QStringLiteral("file"), out},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("size"), bytes.size()},
                                  {QStringLiteral("nearFull"), converted.nearFull}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::ConvertSongSubcommand)
