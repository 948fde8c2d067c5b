// Fixed answers of the Phrase Set category.
#include "data/PhraseSetDataCategory.h"

#include "file/PhraseSetDataFile.h"

namespace qel::vkpr::data {

// Returns the one shared instance from detail::singleton, the only way to reach the category.
PhraseSetDataCategory *PhraseSetDataCategory::instance()
{
    return detail::singleton<PhraseSetDataCategory>();
}

QString PhraseSetDataCategory::fileExtension() const
{
    return QStringLiteral(".PHS");
}

const char *PhraseSetDataCategory::fileTag() const
{
    return "PHSH";
}

const char *PhraseSetDataCategory::memberTag() const
{
    // Matches PhraseDataCategory::fileTag. This ties a set file to its member Phrase data.
    return "PHRH";
}

QString PhraseSetDataCategory::displayName() const
{
    return QStringLiteral("Phrase Set");
}

QString PhraseSetDataCategory::upperName() const
{
    return QStringLiteral("PHRASESET");
}

int PhraseSetDataCategory::number() const
{
    // Same number as Phrase; the two differ by tag and by the file-name settings below.
    return 35;
}

QSharedPointer<file::AbstractFile> PhraseSetDataCategory::createFile() const
{
    return clearedFile<file::PhraseSetDataFile>();
}

bool PhraseSetDataCategory::fileNameHasModel() const
{
    // Of the categories shown, only this one asks for the model name and an infix in its file
    // names. How they are joined is left to the base class.
    return true;
}

QString PhraseSetDataCategory::fileNameInfix() const
{
    return QStringLiteral("PhraseSet");
}

int PhraseSetDataCategory::groupKey() const
{
    return 1;
}

QString PhraseSetDataCategory::iconStem() const
{
    return QStringLiteral("phrase");
}

}
