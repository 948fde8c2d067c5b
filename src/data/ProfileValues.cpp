// Tables of the keyboard profiles' fixed answers.
#include "data/ProfileValues.h"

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

namespace {

// Returns size repeated times times; a zero or negative count gives an empty list. For example,
// repeated(65532, 3) is {65532, 65532, 65532}.
QList<int> repeated(int size, int times)
{
    QList<int> sizes;
    for (int i = 0; i < times; ++i)
        sizes << size;
    return sizes;
}

// The 56 areas of a full backup on the current platforms, in transfer order.
QList<int> currentBackupSizes()
{
    // Counts as 1 + 50 + 5 = 56 entries. The first value equals the sequencerMemorySize set below,
    // and the 131068 entry equals musicPresetMemorySize.
    return QList<int>{167932} + repeated(65532, 50) + QList<int>{131068, 65532, 8188, 65532, 8188};
}

// The defaults make an area listed in the selector, starting at index 0 and numbered from 1. The
// Dsp rows pass firstIndex 0 with firstNumber 101. formatVersion keeps the CategoryAreas default
// unless versioned is applied.
CategoryAreas entry(DataCategory *category, int count, bool listed = true, int firstIndex = 0, int firstNumber = 1)
{
    CategoryAreas a;
    a.category = category;
    a.firstIndex = firstIndex;
    a.count = count;
    a.firstNumber = firstNumber;
    a.listed = listed;
    return a;
}

// Takes the entry by value and returns the changed copy, so it can wrap an entry(...) call inside
// an initializer list.
CategoryAreas versioned(CategoryAreas a, int formatVersion)
{
    a.formatVersion = formatVersion;
    return a;
}

// Base answers for every factory below. Each factory either calls this or starts from one that
// does, then overwrites fields. The area list is left for the caller to fill.
ProfileValues currentPlatformScalars(const QString &modelName)
{
    ProfileValues v;
    v.modelName = modelName;
    v.seriesCode = QStringLiteral("700");
    v.backupAreaSizes = currentBackupSizes();
    v.sequencerMemorySize = 167932;
    v.musicPresetMemorySize = 131068;
    v.sequencerDeleteMs = 2500;
    v.musicPresetDeleteMs = 1600;
    v.rhythmDeleteMs = 800;
    v.maxSongSize = 327680;
    v.maxMultiTrackRecSongSize = 327680;
    v.maxLessonRecSongSize = 327680;
    v.acceptsToneKind1 = true;
    v.registrationsPerBank = 4;
    v.largeImage = QStringLiteral(":/images/kbdbig.png");
    v.smallImage = QStringLiteral(":/images/keyboard.png");
    return v;
}

// The earlier families start from the platform 1 answers; they had no song, tone or phrase
// limits and no registration banks.
ProfileValues earlierFamilyScalars(const QString &modelName)
{
    ProfileValues v = currentPlatformScalars(modelName);
    v.seriesCode = QStringLiteral("000");
    v.maxSongSize = 0;
    v.maxMultiTrackRecSongSize = 0;
    v.maxLessonRecSongSize = 0;
    v.registrationsPerBank = 0;
    return v;
}

// The full backup is a category of its own on the earlier families but is reached through the
// backup page, so it is not offered in the category selector.
CategoryAreas backupArea()
{
    return entry(AllDataCategory::instance(), 1, false);
}

}

ProfileValues ProfileValues::platform1(const QString &modelName)
{
    ProfileValues v = currentPlatformScalars(modelName);
    // The 32 unlisted Registration areas equal the 8 listed banks times registrationsPerBank 4.
    v.areas = {
        entry(RhythmDataCategory::instance(), 10),
        entry(SongDataCategory::instance(), 10),
        entry(UserRecSongDataCategory::instance(), 5),
        entry(LessonRecSongDataCategory::instance(), 1),
        entry(RegistrationDataCategory::instance(), 32, false),
        entry(RegistrationBankDataCategory::instance(), 8),
    };
    return v;
}

ProfileValues ProfileValues::platform2(const QString &modelName, int rhythmAreas)
{
    ProfileValues v = currentPlatformScalars(modelName);
    // Among these factories, only platform2 assigns the tone and phrase size limits.
    v.maxToneSize = 512;
    v.maxPhraseSize = 16383;
    v.registrationsPerBank = 8;
    v.phrasesPerSet = 4;
    // The counts match the per-group values: 16 banks × 8 = 128 Registration areas and 25 sets × 4
    // = 100 Phrase areas. rhythmAreas is 50 for Profile14Info and Profile15Info and 100 for
    // Profile16Info and Profile17Info.
    v.areas = {
        entry(ToneDataCategory::instance(), 100),
        entry(RhythmDataCategory::instance(), rhythmAreas),
        versioned(entry(UserRecSongDataCategory::instance(), 10), 1),
        versioned(entry(RegistrationDataCategory::instance(), 128, false), 1),
        versioned(entry(RegistrationBankDataCategory::instance(), 16), 1),
        entry(PhraseDataCategory::instance(), 100, false),
        entry(PhraseSetDataCategory::instance(), 25),
    };
    return v;
}

ProfileValues ProfileValues::fallback()
{
    // Keeps every current-platform scalar, including the 56-entry backup list, under the model
    // name PLATDEF, with one area each of three categories.
    ProfileValues v = currentPlatformScalars(QStringLiteral("PLATDEF"));
    v.areas = {
        entry(RhythmDataCategory::instance(), 1),
        entry(UserRecSongDataCategory::instance(), 1),
        entry(RegistrationBankDataCategory::instance(), 1),
    };
    return v;
}

ProfileValues ProfileValues::lumenC1(const QString &modelName)
{
    ProfileValues v = earlierFamilyScalars(modelName);
    // Seven, three and one entries make an 11-entry backup list that ends in a zero-sized area. It
    // replaces the 56-entry list inherited from the current-platform answers.
    v.backupAreaSizes = repeated(65532, 7) + repeated(8188, 3) + QList<int>{0};
    v.sequencerMemorySize = 65532;
    v.musicPresetMemorySize = 65532;
    v.sequencerDeleteMs = 800;
    v.musicPresetDeleteMs = 800;
    // Only this factory turns tone kind 1 off; lumenE1 inherits the false value by starting from
    // here.
    v.acceptsToneKind1 = false;
    v.usesMusicPresetBulkSend = true;
    v.areas = {
        entry(ToneDataCategory::instance(), 10),
        entry(DspDataCategory::instance(), 100, true, 0, 101),
        entry(RhythmDataCategory::instance(), 10),
        entry(SequencerDataCategory::instance(), 5),
        entry(MusicPresetDataCategory::instance(), 50),
        entry(RegistrationDataCategory::instance(), 1),
        backupArea(),
    };
    return v;
}

ProfileValues ProfileValues::lumenC2(const QString &modelName)
{
    ProfileValues v = earlierFamilyScalars(modelName);
    // Unlike lumenC1, this keeps the inherited 56-entry backup list and only zeroes its last
    // entry, which was 8188.
    v.backupAreaSizes.last() = 0;
    // The Drawbar row sets firstIndex 100 and firstNumber 51, while the Tone row keeps the
    // defaults 0 and 1.
    v.areas = {
        entry(ToneDataCategory::instance(), 100),
        entry(DrawbarDataCategory::instance(), 50, true, 100, 51),
        entry(DspDataCategory::instance(), 100, true, 0, 101),
        entry(RhythmDataCategory::instance(), 100),
        entry(SequencerDataCategory::instance(), 5),
        entry(MusicPresetDataCategory::instance(), 100),
        entry(RegistrationDataCategory::instance(), 1),
        backupArea(),
    };
    return v;
}

ProfileValues ProfileValues::arvoH1(const QString &modelName)
{
    // Keeps the 56-entry backup list whole, its last 8188 included. Of these factories, only
    // arvoH1 lists a Scale area.
    ProfileValues v = earlierFamilyScalars(modelName);
    v.areas = {
        entry(ToneDataCategory::instance(), 100),
        entry(DspDataCategory::instance(), 100, true, 0, 101),
        entry(RhythmDataCategory::instance(), 100),
        entry(ScaleDataCategory::instance(), 1),
        entry(SequencerDataCategory::instance(), 5),
        entry(MusicPresetDataCategory::instance(), 100),
        entry(RegistrationDataCategory::instance(), 1),
        backupArea(),
    };
    return v;
}

ProfileValues ProfileValues::lumenE1(const QString &modelName, bool sequencerSendFlag)
{
    // Starting from lumenC1 keeps its areas, its 65532-byte memory sizes and the disabled tone
    // kind 1. The backup list becomes six entries. Profile07Info passes a sequencerSendFlag of
    // false; Profile08Info and Profile11Info pass true.
    ProfileValues v = lumenC1(modelName);
    v.backupAreaSizes = {65532, 131068, 131068, 131068, 65532, 131068};
    v.sequencerDeleteMs = 1000;
    v.musicPresetDeleteMs = 1000;
    v.rhythmDeleteMs = 1000;
    v.usesMusicPresetBulkSend = false;
    v.endsBulkWithExi = true;
    v.sequencerSendFlag = sequencerSendFlag;
    v.largeImage = QStringLiteral(":/images/kbdbig074high.png");
    v.smallImage = QStringLiteral(":/images/keyboard074high.png");
    return v;
}

ProfileValues ProfileValues::lumenE2(const QString &modelName)
{
    // Starting from lumenC2 keeps its areas and the memory sizes 167932 and 131068 from the
    // current-platform answers. The backup list then becomes 1 + 27 = 28 entries.
    ProfileValues v = lumenC2(modelName);
    v.backupAreaSizes = QList<int>{167932} + repeated(131068, 27);
    v.sequencerDeleteMs = 2000;
    v.musicPresetDeleteMs = 1000;
    v.rhythmDeleteMs = 1000;
    v.endsBulkWithExi = true;
    v.largeImage = QStringLiteral(":/images/kbdbig074high.png");
    v.smallImage = QStringLiteral(":/images/keyboard074high.png");
    return v;
}

}
