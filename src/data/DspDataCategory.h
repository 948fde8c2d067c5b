// User DSP effect settings.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Like Drawbar Organ it overrides memberTag() and groupKey() on top of the pure virtual answers.
class DspDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(DspDataCategory)

public:
    static DspDataCategory *instance();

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
    // Private constructor; only the befriended detail::singleton template can create the object,
    // so code obtains it through instance().
    DspDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
