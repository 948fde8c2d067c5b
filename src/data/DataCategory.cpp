// Base answers of every data category and the lookups by number.
#include "data/DataCategory.h"

#include "data/AllDataCategory.h"
#include "data/DspDataCategory.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/MusicPresetDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ScaleDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"

#include <QCoreApplication>

namespace qel::vkpr::data {

namespace {
// The names displayName() gives, for the translation tools.
[[maybe_unused]] const char *const translatableNames[] = {
    QT_TRANSLATE_NOOP("DataCategory", "All"),          QT_TRANSLATE_NOOP("DataCategory", "Drawbar Organ"),
    QT_TRANSLATE_NOOP("DataCategory", "DSP"),          QT_TRANSLATE_NOOP("DataCategory", "Lesson Rec Song"),
    QT_TRANSLATE_NOOP("DataCategory", "Music Preset"), QT_TRANSLATE_NOOP("DataCategory", "Phrase"),
    QT_TRANSLATE_NOOP("DataCategory", "Phrase Set"),   QT_TRANSLATE_NOOP("DataCategory", "Registration Bank"),
    QT_TRANSLATE_NOOP("DataCategory", "Registration"), QT_TRANSLATE_NOOP("DataCategory", "Rhythm"),
    QT_TRANSLATE_NOOP("DataCategory", "Scale Memory"), QT_TRANSLATE_NOOP("DataCategory", "Song Sequencer"),
    QT_TRANSLATE_NOOP("DataCategory", "Song"),         QT_TRANSLATE_NOOP("DataCategory", "Tone"),
    QT_TRANSLATE_NOOP("DataCategory", "Multi Track Rec Song"),
};
}

// A plain char pointer because QObject::property() and setProperty() take the property name in
// that form.
const char *const DataCategory::categoryMaskProperty = "categoryMask";

QString DataCategory::translatedName() const
{
    // Looks displayName() up in the "DataCategory" context, the same context the translatableNames
    // entries are marked in. A name with no loaded translation comes back unchanged, so a
    // subclass's displayName() must match its entry exactly to be translated.
    return QCoreApplication::translate("DataCategory", displayName().toUtf8().constData());
}

QStringList DataCategory::fileExtensions() const
{
    return {fileExtension()};
}

const char *DataCategory::memberTag() const
{
    // The empty string means the category's files have no member records; the Drawbar Organ and
    // DSP categories return their own tag here.
    return "";
}

const char *DataCategory::endTag() const
{
    return "EODA";
}

QIcon DataCategory::largeIcon() const
{
    // With iconStem() "dsp" this loads ":/images/dsp24.png"; smallIcon() differs only in the 16
    // suffix.
    return QIcon(QStringLiteral(":/images/") + iconStem() + QStringLiteral("24.png"));
}

QIcon DataCategory::smallIcon() const
{
    return QIcon(QStringLiteral(":/images/") + iconStem() + QStringLiteral("16.png"));
}

bool DataCategory::hasCategoryMemory() const
{
    return false;
}

int DataCategory::emptyAreaSize() const
{
    return -1;
}

bool DataCategory::isDeletable() const
{
    return false;
}

bool DataCategory::fileNameHasModel() const
{
    return false;
}

QString DataCategory::fileNameInfix() const
{
    return QString();
}

bool DataCategory::hasSizeLimit() const
{
    return false;
}

int DataCategory::groupKey() const
{
    return 0;
}

DataCategory *DataCategory::categoryForNumber(int number)
{
    // Numbers shared with a group category or with Drawbar Organ resolve to the member category,
    // so 3 gives Tone; a number with no case gives null.
    switch (number) {
    case 3: return ToneDataCategory::instance();
    case 18: return ScaleDataCategory::instance();
    case 19: return DspDataCategory::instance();
    case 30: return RhythmDataCategory::instance();
    case 31: return AllDataCategory::instance();
    case 33: return SequencerDataCategory::instance();
    case 35: return PhraseDataCategory::instance();
    case 36: return SongDataCategory::instance();
    case 37: return UserRecSongDataCategory::instance();
    case 38: return LessonRecSongDataCategory::instance();
    case 39: return MusicPresetDataCategory::instance();
    case 45: return RegistrationDataCategory::instance();
    default: return nullptr;
    }
}

QStringList DataCategory::fileFilters(const DataCategory *category)
{
    QStringList filters;
    // A null category yields an empty list. For a category accepting ".DS7" the result is
    // {"*.DS7"}.
    if (!category)
        return filters;
    for (const QString &extension : category->fileExtensions())
        filters << QLatin1Char('*') + extension;
    return filters;
}

QStringList DataCategory::allCategoriesMask()
{
    return {QStringLiteral("ALL")};
}

bool DataCategory::maskIncludes(const QStringList &mask, const DataCategory *category)
{
    // "ALL" anywhere in the mask accepts every category, even null, whatever else the mask lists.
    // Otherwise the match is a case-sensitive comparison with upperName(), and a null category
    // never matches.
    if (mask.contains(QLatin1String("ALL")))
        return true;
    return category && mask.contains(category->upperName());
}

}
