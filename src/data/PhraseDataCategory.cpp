// Fixed answers of the Phrase category.
#include "data/PhraseDataCategory.h"

#include "file/PhraseDataFile.h"

namespace qel::vkpr::data {

// Returns the one shared instance from detail::singleton, the only way to reach the category.
PhraseDataCategory *PhraseDataCategory::instance()
{
    return detail::singleton<PhraseDataCategory>();
}

QString PhraseDataCategory::fileExtension() const
{
    return QStringLiteral(".PHR");
}

const char *PhraseDataCategory::fileTag() const
{
    return "PHRH";
}

QString PhraseDataCategory::displayName() const
{
    return QStringLiteral("Phrase");
}

QString PhraseDataCategory::upperName() const
{
    return QStringLiteral("PHRASE");
}

int PhraseDataCategory::number() const
{
    // Phrase Set returns the same 35, so this number alone does not tell the two apart; their file
    // tags PHRH and PHSH do.
    return 35;
}

QSharedPointer<file::AbstractFile> PhraseDataCategory::createFile() const
{
    return clearedFile<file::PhraseDataFile>();
}

bool PhraseDataCategory::hasSizeLimit() const
{
    return true;
}

int PhraseDataCategory::groupKey() const
{
    // Phrase Set returns the same key 1, so the two categories share a group.
    return 1;
}

QString PhraseDataCategory::iconStem() const
{
    return QStringLiteral("phrase");
}

}
