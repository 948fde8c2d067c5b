// Conversion into the card's format, written to the PC.
#include "comm/WaveFileConvertCommand.h"

#include <QFileInfo>

namespace qel::vkpr::comm {

// No card folder and slot -1 are passed; usesCatalogue is false, so neither is used for a
// catalogue.
WaveFileConvertCommand::WaveFileConvertCommand(const QString &sourcePath, const QString &outputPath, QObject *parent)
    : WaveFileCopyToSdCommand(sourcePath, QDir(), -1, parent), outputPath(outputPath)
{
}

QDir WaveFileConvertCommand::destinationFolder() const
{
    return QFileInfo(outputPath).absoluteDir();
}

void WaveFileConvertCommand::copyToDestination()
{
    // An existing output is refused rather than overwritten, and the prepared file is copied
    // straight to outputPath.
    if (QFileInfo::exists(outputPath))
        throw CommandErrorCode::FileWriteError;
    target = outputPath;
    copyFile(current, target, NoByteLimit);
}

}
