// Songs recorded with the multi-track recorder.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Multi Track Rec Song category, reached only through instance(). The private constructor is open
// only to detail::singleton, and copying is disabled.
class UserRecSongDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(UserRecSongDataCategory)

public:
    static UserRecSongDataCategory *instance();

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
    // Private, so that detail::singleton's instance stays the only one.
    UserRecSongDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
