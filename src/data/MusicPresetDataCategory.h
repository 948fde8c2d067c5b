// Music presets, sharing one memory pool.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Overrides more than the other categories shown: memberTag, hasCategoryMemory and isDeletable.
// ProfileValues lists it with 50 areas in lumenC1 and 100 in lumenC2 and arvoH1.
class MusicPresetDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(MusicPresetDataCategory)

public:
    static MusicPresetDataCategory *instance();

    QString fileExtension() const override;
    const char *fileTag() const override;
    const char *memberTag() const override;
    QString displayName() const override;
    QString upperName() const override;
    int number() const override;
    QSharedPointer<file::AbstractFile> createFile() const override;
    bool hasCategoryMemory() const override;
    int emptyAreaSize() const override;
    bool isDeletable() const override;
    bool hasSizeLimit() const override;
    QString iconStem() const override;

private:
    // Private so that only detail::singleton, befriended below, can construct the instance.
    MusicPresetDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
