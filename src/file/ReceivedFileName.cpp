// Names of the files written for data received from the keyboard.
#include "file/ReceivedFileName.h"

#include "app/DiskUtil.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/UserRecSongDataCategory.h"

namespace qel::vkpr::file {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

bool isGroup(const data::DataCategory *category)
{
    return category == data::RegistrationBankDataCategory::instance()
        || category == data::PhraseSetDataCategory::instance();
}

}

QString ReceivedFileName::eightBit(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() > 255)
            return text.left(i);
    }
    return text;
}

QString ReceivedFileName::build(const data::DataCategory *category, int areaIndex, const QString &areaName,
                                const QString &modelName, int groupSize)
{
    if (!category)
        return QString();
    const QString model = data::KeyboardInfo::modelNameForFiles(modelName);
    const QString name = areaName.trimmed();
    const QChar sep = QLatin1Char('_');
    QString stem;
    if (category->fileNameHasModel()) {
        stem = model + sep + category->fileNameInfix() + sep;
        // A group is named by its 1-based number; the other categories of this kind would all get
        // the same name without one, so they carry the 1-based area index.
        if (isGroup(category) && groupSize > 0)
            stem += twoDigits((areaIndex + 1) / groupSize);
        else
            stem += twoDigits(areaIndex + 1);
    } else if (category == data::UserRecSongDataCategory::instance()) {
        stem = model + sep + QStringLiteral("MltRec_") + twoDigits(areaIndex + 1);
    } else if (category == data::RhythmDataCategory::instance() || category == data::SongDataCategory::instance()) {
        stem = name;
    } else {
        stem = model + sep + name;
    }
    // Cut first, then make safe: a cut can leave an empty name or a lone dot behind.
    return etc::safeFileName(eightBit(stem).trimmed()) + category->fileExtension();
}

QString ReceivedFileName::unused(const QDir &dir, const QString &fileName)
{
    return etc::uniqueFileName(dir, fileName);
}

}
