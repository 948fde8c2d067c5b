/*
 * Gathers every data category's shared instance into one list in a fixed order and looks a
 * category up by its upperName(). all() builds a new list of the same singletons on each call, and
 * find() walks that list and returns the first category whose upperName() matches, or null when
 * none does.
 */
#include "CategoryList.h"

#include "data/AllDataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/DspDataCategory.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/MusicPresetDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ScaleDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"

namespace qel::vkpr::data {

QList<DataCategory *> CategoryList::all()
{
    // The order here is the order in which find() checks the categories and in which callers get
    // them.
    return {ToneDataCategory::instance(),
            DrawbarDataCategory::instance(),
            ScaleDataCategory::instance(),
            DspDataCategory::instance(),
            RhythmDataCategory::instance(),
            AllDataCategory::instance(),
            SequencerDataCategory::instance(),
            PhraseDataCategory::instance(),
            PhraseSetDataCategory::instance(),
            SongDataCategory::instance(),
            UserRecSongDataCategory::instance(),
            LessonRecSongDataCategory::instance(),
            MusicPresetDataCategory::instance(),
            RegistrationDataCategory::instance(),
            RegistrationBankDataCategory::instance()};
}

// The comparison is exact and case-sensitive: "ALL" finds AllDataCategory, but "all" or "All"
// finds nothing and returns null.
DataCategory *CategoryList::find(const QString &upperName)
{
    for (DataCategory *category : all()) {
        if (category->upperName() == upperName)
            return category;
    }
    return nullptr;
}

}
