// Drawbar organ settings; the keyboard keeps them in Tone areas from index 100 upward.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Overrides memberTag() and groupKey() besides the pure virtual answers, unlike categories that
// keep the empty tag and 0.
class DrawbarDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(DrawbarDataCategory)

public:
    static DrawbarDataCategory *instance();

    QString fileExtension() const override;
    const char *fileTag() const override;
    const char *memberTag() const override;
    QString displayName() const override;
    QString upperName() const override;
    int number() const override;
    QSharedPointer<file::AbstractFile> createFile() const override;
    int groupKey() const override;
    QString iconStem() const override;

private:
    // Private, so only the befriended detail::singleton can construct it; other code goes through
    // instance().
    DrawbarDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
