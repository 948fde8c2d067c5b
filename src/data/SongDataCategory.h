// User songs in the keyboard's song format.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Song category, reached only through instance(). The private constructor is open only to
// detail::singleton, and copying is disabled.
class SongDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(SongDataCategory)

public:
    static SongDataCategory *instance();

    QStringList fileExtensions() const override;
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
    // Private, so that only detail::singleton creates the instance.
    SongDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
