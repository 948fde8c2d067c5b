// Shared fixtures of the user data file tests: the current keyboard for a test and the category list.
#include "filetest_helper.h"

#include "data/AllDataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/DspDataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/MusicPresetDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/PhraseSetDataCategory.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "data/Profile16Info.h"
#include "data/ProfileDefaultInfo.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ScaleDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"

using namespace qel::vkpr::data;

namespace filetest {

// The member initializers read the active profile and model name before the body replaces them, so
// the saved pair is whatever was current on entry, including values set by an enclosing
// CurrentKeyboard. Nested guards therefore restore in reverse order of construction.
CurrentKeyboard::CurrentKeyboard(KeyboardInfo *profile, const QString &modelName)
    : previousProfile(KeyboardInfo::currentProfile()), previousModel(KeyboardInfo::currentModelName())
{
    KeyboardInfo::setCurrentProfile(profile);
    KeyboardInfo::setCurrentModelName(modelName);
}

CurrentKeyboard::~CurrentKeyboard()
{
    // Both saved values are restored unconditionally, so a profile or model changed inside the
    // scope is overwritten as well.
    KeyboardInfo::setCurrentProfile(previousProfile);
    KeyboardInfo::setCurrentModelName(previousModel);
}

// A new list is built on every call. The two platform1 entries share one Profile13Info instance
// and differ only in model name, and the compact model name keeps its trailing space as part of
// the string.
QList<Keyboard> selectedKeyboards()
{
    return {
        {"platform1", Profile13Info::instance(), QStringLiteral("Ferro-A1")},
        {"platform1-compact", Profile13Info::instance(), QStringLiteral("FERROA3 ")},
        {"platform2", Profile14Info::instance(), QStringLiteral("Ferro-B1")},
        {"platform3", Profile16Info::instance(), QStringLiteral("Ferro-B4")},
        {"fallback", ProfileDefaultInfo::instance(), QStringLiteral("Ferro")},
    };
}

QList<DataCategory *> allCategories()
{
    // The singleton instances come back in a fixed order, so repeated calls yield the same
    // pointers in the same sequence.
    return {ToneDataCategory::instance(),        DrawbarDataCategory::instance(),
            ScaleDataCategory::instance(),       DspDataCategory::instance(),
            RhythmDataCategory::instance(),      AllDataCategory::instance(),
            SequencerDataCategory::instance(),   PhraseDataCategory::instance(),
            PhraseSetDataCategory::instance(),   SongDataCategory::instance(),
            UserRecSongDataCategory::instance(), LessonRecSongDataCategory::instance(),
            MusicPresetDataCategory::instance(), RegistrationDataCategory::instance(),
            RegistrationBankDataCategory::instance()};
}

}
