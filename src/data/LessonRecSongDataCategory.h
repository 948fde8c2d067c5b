// Songs recorded in lesson mode.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Singleton category whose overrides only return constants; ProfileValues::platform1 lists it with
// a single area.
class LessonRecSongDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(LessonRecSongDataCategory)

public:
    static LessonRecSongDataCategory *instance();

    QString fileExtension() const override;
    const char *fileTag() const override;
    QString displayName() const override;
    QString upperName() const override;
    int number() const override;
    QSharedPointer<file::AbstractFile> createFile() const override;
    int emptyAreaSize() const override;
    bool hasSizeLimit() const override;
    QString iconStem() const override;

private:
    // Private so that only detail::singleton, befriended below, can construct the instance.
    LessonRecSongDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
