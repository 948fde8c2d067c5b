// User rhythms (accompaniment patterns), one per area.
#pragma once

#include "data/DataCategory.h"

namespace qel::vkpr::data {

// Rhythm category, reached only through instance(). The private constructor is open only to
// detail::singleton, and copying is disabled.
class RhythmDataCategory : public DataCategory
{
    Q_OBJECT
    Q_DISABLE_COPY(RhythmDataCategory)

public:
    static RhythmDataCategory *instance();

    QStringList fileExtensions() const override;
    QString fileExtension() const override;
    const char *fileTag() const override;
    QString displayName() const override;
    QString upperName() const override;
    int number() const override;
    QSharedPointer<file::AbstractFile> createFile() const override;
    bool hasSizeLimit() const override;
    QString iconStem() const override;

private:
    // Private, so that no instance exists beside the singleton's.
    RhythmDataCategory() = default;
    template <class T>
    friend T *detail::singleton();
};

}
