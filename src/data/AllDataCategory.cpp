// Fixed answers of the All category.
#include "data/AllDataCategory.h"

#include "file/AllDataFile.h"

namespace qel::vkpr::data {

// The single shared instance comes from detail::singleton, which the private constructor admits as
// a friend.
AllDataCategory *AllDataCategory::instance()
{
    return detail::singleton<AllDataCategory>();
}

QString AllDataCategory::fileExtension() const
{
    return QStringLiteral(".AL7");
}

// Both tags are string literals, so the pointers stay valid for as long as the program runs.
const char *AllDataCategory::fileTag() const
{
    return "DALH";
}

const char *AllDataCategory::memberTag() const
{
    return "ERRH";
}

QString AllDataCategory::displayName() const
{
    return QStringLiteral("All");
}

QString AllDataCategory::upperName() const
{
    return QStringLiteral("ALL");
}

int AllDataCategory::number() const
{
    return 31;
}

// Returns an AllDataFile through clearedFile, so every call gives the caller a new file object.
QSharedPointer<file::AbstractFile> AllDataCategory::createFile() const
{
    return clearedFile<file::AllDataFile>();
}

bool AllDataCategory::fileNameHasModel() const
{
    return true;
}

QString AllDataCategory::iconStem() const
{
    return QStringLiteral("all");
}

}
