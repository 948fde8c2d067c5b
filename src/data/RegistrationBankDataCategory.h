// Registration banks: a group of consecutive Registration areas kept in one file.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Registration Bank category, a singleton. The private constructor can be called only by the
// befriended detail::singleton, and copying is disabled, so instance() is the only way to get one.
// It overrides memberTag() and fileNameInfix(), which the single Registration category leaves to
// the base class.
class RegistrationBankDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(RegistrationBankDataCategory)

public:
    static RegistrationBankDataCategory *instance();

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
    // Private, so that no second instance can exist beside the one held by detail::singleton.
    RegistrationBankDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
