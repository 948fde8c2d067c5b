// User tones, one per area.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Tone category, reached only through instance(). The private constructor is open only to
// detail::singleton, and copying is disabled.
class ToneDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(ToneDataCategory)

public:
    static ToneDataCategory *instance();

    QString fileExtension() const override;
    const char *fileTag() const override;
    QString displayName() const override;
    QString upperName() const override;
    int number() const override;
    QSharedPointer<file::AbstractFile> createFile() const override;
    bool hasSizeLimit() const override;
    int groupKey() const override;
    QString iconStem() const override;

private:
    // Private, so that the singleton's instance is the only one.
    ToneDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
