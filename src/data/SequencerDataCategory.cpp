// Fixed answers of the Song Sequencer category.
#include "data/SequencerDataCategory.h"

#include "file/SequencerDataFile.h"

namespace qel::vkpr::data {

SequencerDataCategory *SequencerDataCategory::instance()
{
    return detail::singleton<SequencerDataCategory>();
}

QString SequencerDataCategory::fileExtension() const
{
    return QStringLiteral(".CMS");
}

const char *SequencerDataCategory::fileTag() const
{
    return "ERRH";
}

const char *SequencerDataCategory::memberTag() const
{
    return "ERRH";
}

QString SequencerDataCategory::displayName() const
{
    return QStringLiteral("Song Sequencer");
}

QString SequencerDataCategory::upperName() const
{
    return QStringLiteral("SEQUENCER");
}

int SequencerDataCategory::number() const
{
    return 33;
}

QSharedPointer<file::AbstractFile> SequencerDataCategory::createFile() const
{
    return clearedFile<file::SequencerDataFile>();
}

// Of the categories shown, only the Song Sequencer reports a category memory of its own.
bool SequencerDataCategory::hasCategoryMemory() const
{
    return true;
}

// An empty Song Sequencer area still counts 817 bytes, while empty Song and Multi Track Rec Song
// areas count 0.
int SequencerDataCategory::emptyAreaSize() const
{
    return 817;
}

// The only category shown here that declares its areas deletable.
bool SequencerDataCategory::isDeletable() const
{
    return true;
}

bool SequencerDataCategory::hasSizeLimit() const
{
    return true;
}

QString SequencerDataCategory::iconStem() const
{
    return QStringLiteral("seq");
}

}
