// Single registrations, one per area; the member category of Registration Bank.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Single Registration category, reached only through instance(). The private constructor is open
// only to detail::singleton, and copying is disabled. It adds fileExtensions() but has no
// memberTag() or fileNameInfix() overrides.
class RegistrationDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(RegistrationDataCategory)

public:
    static RegistrationDataCategory *instance();

    QStringList fileExtensions() const override;
    QString fileExtension() const override;
    const char *fileTag() const override;
    QString displayName() const override;
    QString upperName() const override;
    int number() const override;
    QSharedPointer<file::AbstractFile> createFile() const override;
    bool fileNameHasModel() const override;
    int groupKey() const override;
    QString iconStem() const override;

private:
    // Private, so that detail::singleton's instance stays the only one.
    RegistrationDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
