// User scale memories.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Scale Memory category, reached only through instance(). The private constructor is open only to
// detail::singleton, and copying is disabled.
class ScaleDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(ScaleDataCategory)

public:
    static ScaleDataCategory *instance();

    QString fileExtension() const override;
    const char *fileTag() const override;
    const char *memberTag() const override;
    QString displayName() const override;
    QString upperName() const override;
    int number() const override;
    QSharedPointer<file::AbstractFile> createFile() const override;
    bool fileNameHasModel() const override;
    QString iconStem() const override;

private:
    // Private, so that detail::singleton's instance is the only one.
    ScaleDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
