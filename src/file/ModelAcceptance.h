// Which model's files a keyboard model accepts, for the categories whose data differs between models.
#pragma once

#include <QString>

namespace qel::vkpr::file {

class ModelAcceptance
{
public:
    // The model field of a file as the check compares it: NUL characters removed, trimmed.
    static QString normalisedFileModel(const QString &modelField);

    // True when a file of `categoryNumber` whose model field is `fileModel` may be read while the
    // keyboard model `currentModel` (as KeyboardInfo::modelNameForFiles gives it) is current. Categories other than 3, 35, 37 and 45 accept every file.
    static bool accepts(int categoryNumber, const QString &currentModel, const QString &fileModel);
};

}
