// Single phrases, one per area; the member category of Phrase Set.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Phrase Set names this category's file tag as its memberTag. ProfileValues::platform2 gives it
// 100 unlisted areas, which equals 25 Phrase Set areas times phrasesPerSet 4.
class PhraseDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(PhraseDataCategory)

public:
    static PhraseDataCategory *instance();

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
    // Private so that only detail::singleton, befriended below, can construct the instance.
    PhraseDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
