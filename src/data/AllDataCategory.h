// The whole user memory as one full backup.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

class AllDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(AllDataCategory)

public:
    static AllDataCategory *instance();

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
    // The constructor is private and copying is disabled, so the only instance comes from
    // instance(), through the befriended detail::singleton template.
    AllDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
