// One registration (panel setup).
#pragma once

#include "file/ModelSeparatedFile.h"

namespace qel::vkpr::file {

// One registration in the model-separated format. It only supplies its identifying values and
// leaves reading and writing to the base class.
class RegistrationDataFile : public ModelSeparatedFile
{
public:
    RegistrationDataFile();

    QString expectedTag() const override;
    int initialCrc() const override;
    int categoryNumber() const override;
    int extraNumber() const override;
    const data::DataCategory *category() const override;
};

}
