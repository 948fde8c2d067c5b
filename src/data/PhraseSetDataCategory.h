// Phrase sets: a group of consecutive Phrase areas kept in one file.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Category of phrase sets. Its memberTag points at the Phrase tag, and it overrides the
// file-naming hooks. ProfileValues::platform2 lists it with 25 areas.
class PhraseSetDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(PhraseSetDataCategory)

public:
    static PhraseSetDataCategory *instance();

    QString fileExtension() const override;
    const char *fileTag() const override;
    const char *memberTag() const override;
    QString displayName() const override;
    QString upperName() const override;
    int number() const override;
    QSharedPointer<file::AbstractFile> createFile() const override;
    bool fileNameHasModel() const override;
    QString fileNameInfix() const override;
    int groupKey() const override;
    QString iconStem() const override;

private:
    // Private so that only detail::singleton, befriended below, can construct the instance.
    PhraseSetDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
