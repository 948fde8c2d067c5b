// Keyboard profile queries, the profile lookups and the process-wide current keyboard.
#include "data/KeyboardInfo.h"

#include "data/DataCategory.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/MusicPresetDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "data/Profile16Info.h"
#include "data/ProfileDefaultInfo.h"
#include "data/RhythmDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

#include <cmath>

namespace qel::vkpr::data {

namespace {

// modelName() pads to this width, but leftJustified() does not cut: "Ferro" becomes "Ferro   ",
// while an 8-character name stays as it is.
const int ModelNameWidth = 8;
// Backup progress runs from 0 to this value, not to 100; backupProgressSteps() always ends with
// it.
const int BackupProgressEnd = 70;

// Every field below is read or written only while mutex is held.
struct CurrentKeyboard
{
    QMutex mutex;
    QPointer<KeyboardInfo> profile;
    QString modelName;
    QString identifier;
};

CurrentKeyboard &current()
{
    // A function-local static, so it is built on first use and its initialisation is thread-safe.
    static CurrentKeyboard keyboard;
    return keyboard;
}

// A missing resource and an empty one both give an empty array, so callers cannot tell them apart.
QByteArray readResource(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

}

KeyboardInfo::KeyboardInfo(const ProfileValues &values)
    : fixed(values)
{
}

QString KeyboardInfo::modelName() const
{
    return fixed.modelName.leftJustified(ModelNameWidth, QLatin1Char(' '));
}

QString KeyboardInfo::seriesCode() const
{
    return fixed.seriesCode;
}

int KeyboardInfo::reservedValue() const
{
    return 0;
}

QList<int> KeyboardInfo::backupAreaSizes() const
{
    return fixed.backupAreaSizes;
}

int KeyboardInfo::sequencerMemorySize() const
{
    return fixed.sequencerMemorySize;
}

int KeyboardInfo::musicPresetMemorySize() const
{
    return fixed.musicPresetMemorySize;
}

int KeyboardInfo::sequencerCapacity() const
{
    // Each area, plus one more, costs 4 bytes: with 10 Song Sequencer areas, 44 bytes come off the
    // memory size. A profile without the category still loses 4.
    return sequencerMemorySize() - 4 * (areaCount(SequencerDataCategory::instance()) + 1);
}

int KeyboardInfo::musicPresetCapacity() const
{
    const MusicPresetDataCategory *mps = MusicPresetDataCategory::instance();
    // Also subtracts the emptyAreaSize() that the Music Preset category reports.
    return musicPresetMemorySize() - 4 * (areaCount(mps) + 1) - mps->emptyAreaSize();
}

int KeyboardInfo::sequencerDeleteMs() const
{
    return fixed.sequencerDeleteMs;
}

int KeyboardInfo::musicPresetDeleteMs() const
{
    return fixed.musicPresetDeleteMs;
}

int KeyboardInfo::rhythmDeleteMs() const
{
    return fixed.rhythmDeleteMs;
}

int KeyboardInfo::maxSequencerSize() const
{
    // A fixed 3292 bytes less than the sequencer memory, not a per-profile value.
    return sequencerMemorySize() - 3292;
}

int KeyboardInfo::maxSongSize() const
{
    return fixed.maxSongSize;
}

int KeyboardInfo::maxMultiTrackRecSongSize() const
{
    return fixed.maxMultiTrackRecSongSize;
}

int KeyboardInfo::maxLessonRecSongSize() const
{
    return fixed.maxLessonRecSongSize;
}

int KeyboardInfo::maxToneSize() const
{
    return fixed.maxToneSize;
}

int KeyboardInfo::maxPhraseSize() const
{
    return fixed.maxPhraseSize;
}

bool KeyboardInfo::acceptsToneKind1() const
{
    return fixed.acceptsToneKind1;
}

bool KeyboardInfo::refreshesGroupMembers() const
{
    return true;
}

QByteArray KeyboardInfo::emptyAreaData(int categoryId, int areaIndex) const
{
    // Delegates to the common rule, so a profile overriding this can start from
    // baseEmptyAreaData() and adjust the bytes.
    return baseEmptyAreaData(categoryId, areaIndex);
}

QByteArray KeyboardInfo::baseEmptyAreaData(int categoryId, int areaIndex)
{
    // The cases use protocol numbers: 33 Song Sequencer, 39 Music Preset, 30 Rhythm, as in
    // categoryForNumber().
    switch (categoryId) {
    case 33: {
        // Read fresh on every call, so the edits below never carry over to the next area's
        // template.
        QByteArray data = readResource(QStringLiteral(":/empty_data/empty_cms.dat"));
        // Offset 20 holds the area's number as a digit character; offset 30 is cleared.
        if (data.size() > 30) {
            // The size check guards both offsets, so a template of 30 bytes or fewer comes back
            // unpatched. Index 0 writes '1' and index 2 writes '3'.
            data[20] = char(('1' + areaIndex) & 0xFF);
            data[30] = 0;
        }
        return data;
    }
    case 39:
        return readResource(QStringLiteral(":/empty_data/empty_mps.dat"));
    case 30:
        return readResource(QStringLiteral(":/empty_data/empty_ac7.dat"));
    default:
        return QByteArray();
    }
}

bool KeyboardInfo::usesMusicPresetBulkSend() const
{
    return fixed.usesMusicPresetBulkSend;
}

bool KeyboardInfo::endsBulkWithExi() const
{
    return fixed.endsBulkWithExi;
}

bool KeyboardInfo::sequencerSendFlag() const
{
    return fixed.sequencerSendFlag;
}

int KeyboardInfo::registrationsPerBank() const
{
    return fixed.registrationsPerBank;
}

int KeyboardInfo::phrasesPerSet() const
{
    return fixed.phrasesPerSet;
}

QString KeyboardInfo::largeImage() const
{
    return fixed.largeImage;
}

QString KeyboardInfo::smallImage() const
{
    return fixed.smallImage;
}

const QList<CategoryAreas> &KeyboardInfo::categoryAreas() const
{
    return fixed.areas;
}

const CategoryAreas *KeyboardInfo::find(const DataCategory *category) const
{
    if (!category)
        return nullptr;
    // Returns the first record for the category; a null category never matches.
    for (const CategoryAreas &a : fixed.areas) {
        if (a.category == category)
            return &a;
    }
    return nullptr;
}

CategoryAreas KeyboardInfo::areasOf(const DataCategory *category) const
{
    const CategoryAreas *a = find(category);
    return a ? *a : CategoryAreas();
}

bool KeyboardInfo::holds(const DataCategory *category) const
{
    return find(category) != nullptr;
}

int KeyboardInfo::areaCount(const DataCategory *category) const
{
    return areasOf(category).count;
}

int KeyboardInfo::firstAreaIndex(const DataCategory *category) const
{
    return areasOf(category).firstIndex;
}

int KeyboardInfo::lastAreaIndex(const DataCategory *category) const
{
    const CategoryAreas a = areasOf(category);
    return a.firstIndex + a.count - 1;
}

int KeyboardInfo::firstAreaNumber(const DataCategory *category) const
{
    return areasOf(category).firstNumber;
}

int KeyboardInfo::areaNumber(const DataCategory *category, int areaIndex) const
{
    const CategoryAreas a = areasOf(category);
    // Counts from the first area: with firstIndex 100 and firstNumber 1, index 102 is area 3.
    return a.firstNumber + areaIndex - a.firstIndex;
}

int KeyboardInfo::formatVersion(const DataCategory *category) const
{
    return areasOf(category).formatVersion;
}

void KeyboardInfo::setFormatVersion(const DataCategory *category, int version)
{
    // Iterates by reference so the profile's own record changes; only the first matching record is
    // updated.
    for (CategoryAreas &a : fixed.areas) {
        if (a.category == category) {
            a.formatVersion = version;
            return;
        }
    }
}

int KeyboardInfo::maxDataSize(const DataCategory *category) const
{
    // hasSizeLimit() is checked first, so a category that keeps the base false gets -1 even if it
    // has a case below.
    if (!category || !category->hasSizeLimit())
        return -1;
    // The Rhythm and Music Preset limits are the same for every profile; the others come from the
    // profile's own getters.
    if (category == RhythmDataCategory::instance())
        return 65536;
    if (category == MusicPresetDataCategory::instance())
        return 8200;
    if (category == SequencerDataCategory::instance())
        return maxSequencerSize();
    if (category == SongDataCategory::instance())
        return maxSongSize();
    if (category == UserRecSongDataCategory::instance())
        return maxMultiTrackRecSongSize();
    if (category == LessonRecSongDataCategory::instance())
        return maxLessonRecSongSize();
    if (category == ToneDataCategory::instance())
        return maxToneSize();
    if (category == PhraseDataCategory::instance())
        return maxPhraseSize();
    return -1;
}

int KeyboardInfo::deleteMs(int categoryId) const
{
    // Only Rhythm (30), Song Sequencer (33) and Music Preset (39) have a delete time.
    switch (categoryId) {
    case 30: return rhythmDeleteMs();
    case 33: return sequencerDeleteMs();
    case 39: return musicPresetDeleteMs();
    default: return 0;
    }
}

QList<QPair<QString, int>> KeyboardInfo::categoryCounts() const
{
    QList<QPair<QString, int>> counts;
    for (const CategoryAreas &a : fixed.areas)
        counts << qMakePair(a.category->upperName(), a.count);
    return counts;
}

QList<int> KeyboardInfo::backupProgressSteps() const
{
    const QList<int> sizes = backupAreaSizes();
    // Sizes are summed in long double so a large layout cannot overflow an int and the shares keep
    // their fractions.
    long double total = 0;
    for (int size : sizes)
        total += size;
    QList<int> steps;
    long double before = 0;
    for (int size : sizes) {
        // A layout without bytes has nothing to pace; every area then starts at 0.
        const long double share = total > 0 ? BackupProgressEnd * before / total : 0;
        // floor(x + 0.5) rounds halves up. Sizes {100, 300} give 0, then 70 * 100 / 400 = 17.5
        // rounded to 18, then the final 70, so {0, 18, 70}. Each step marks where its area starts.
        steps << int(std::floor(share + 0.5L));
        before += size;
    }
    // The closing 70 makes the list one longer than the area list; an empty layout gives just
    // {70}.
    steps << BackupProgressEnd;
    return steps;
}

QStringList KeyboardInfo::backupDisplayImageNames(bool save) const
{
    const QString direction = save ? QStringLiteral("save") : QStringLiteral("load");
    QStringList names;
    for (int step : backupProgressSteps())
        names << QStringLiteral(":/lcd/all_%1_%2.lcd").arg(direction).arg(step);
    return names;
}

QList<QByteArray> KeyboardInfo::backupDisplayImages(bool save) const
{
    QList<QByteArray> images;
    for (const QString &name : backupDisplayImageNames(save))
        images << readResource(name);
    return images;
}

void KeyboardInfo::normalise(QString &name)
{
    // trimmed() strips whitespace but not NUL, hence the removal between the two trims.
    name = name.trimmed();
    name.remove(QChar(0));
    // Fixed-width replies may pad with spaces before the NULs; trimming once more keeps
    // "VK7-1 \0\0" from being taken for an unknown keyboard.
    name = name.trimmed();
}

KeyboardInfo *KeyboardInfo::profileForIdentifier(QString &identifier)
{
    normalise(identifier);
    // VK7-1, VK7-2-1 and VK7-2-2 select the 13, 14 and 16 profiles; any other identifier gives
    // null.
    if (identifier == QLatin1String("VK7-1"))
        return Profile13Info::instance();
    if (identifier == QLatin1String("VK7-2-1"))
        return Profile14Info::instance();
    if (identifier == QLatin1String("VK7-2-2"))
        return Profile16Info::instance();
    return nullptr;
}

KeyboardInfo *KeyboardInfo::profileForModel(QString &modelName)
{
    normalise(modelName);
    // "Ferro-A3" and "FERROA3" both select the first platform; modelNameForFiles() turns the
    // latter into the former.
    static const char *const platform1[] = {"Ferro-A1", "Ferro-A2", "Ferro-A3", "FERROA3"};
    static const char *const platform2[] = {"Ferro-B1", "Ferro-B3"};
    static const char *const platform3[] = {"Ferro-B2", "Ferro-B4"};
    for (const char *name : platform1) {
        if (modelName == QLatin1String(name))
            return Profile13Info::instance();
    }
    for (const char *name : platform2) {
        if (modelName == QLatin1String(name))
            return Profile14Info::instance();
    }
    for (const char *name : platform3) {
        if (modelName == QLatin1String(name))
            return Profile16Info::instance();
    }
    return nullptr;
}

bool KeyboardInfo::modelsCompatible(const QString &modelA, const QString &modelB)
{
    // Data moves between the models of one platform; a name of no platform takes nothing.
    QString a = modelA;
    QString b = modelB;
    // Copies, because profileForModel() normalises its argument in place and the parameters are
    // const.
    const KeyboardInfo *profileA = profileForModel(a);
    // The non-null check keeps two unknown names, both null, from counting as compatible.
    return profileA && profileA == profileForModel(b);
}

QString KeyboardInfo::modelNameForFiles(const QString &modelName)
{
    const QString trimmed = modelName.trimmed();
    // Only this one spelling is rewritten; every other name is just trimmed.
    if (trimmed == QLatin1String("FERROA3"))
        return QStringLiteral("Ferro-A3");
    return trimmed;
}

namespace {

// Per-thread override set by ThreadProfile; while active is false, reads fall through to the
// shared current keyboard.
struct ThreadOverride
{
    bool active = false;
    KeyboardInfo *profile = nullptr;
    QString model;
};
// thread_local gives each thread its own copy, so it needs no lock.
thread_local ThreadOverride threadOverride;

}

KeyboardInfo::ThreadProfile::ThreadProfile(KeyboardInfo *profile, const QString &modelName)
    : wasActive(threadOverride.active), savedProfile(threadOverride.profile), savedModel(threadOverride.model)
{
    // The previous override is saved first, so nested ThreadProfile objects restore the outer one
    // when destroyed in reverse order. A null profile is stored as given, and currentProfile()
    // then returns null.
    threadOverride = {true, profile, modelName};
}

KeyboardInfo::ThreadProfile::~ThreadProfile()
{
    threadOverride = {wasActive, savedProfile, savedModel};
}

KeyboardInfo *KeyboardInfo::currentProfile()
{
    // An active override wins even over a profile set later with setCurrentProfile().
    if (threadOverride.active)
        return threadOverride.profile;
    QMutexLocker locker(&current().mutex);
    return current().profile.data();
}

QString KeyboardInfo::currentModelName()
{
    if (threadOverride.active)
        return threadOverride.model;
    QMutexLocker locker(&current().mutex);
    return current().modelName;
}

QString KeyboardInfo::currentIdentifier()
{
    // The thread override does not cover the identifier, so this always reads the shared value.
    QMutexLocker locker(&current().mutex);
    return current().identifier;
}

void KeyboardInfo::setCurrentProfile(KeyboardInfo *profile)
{
    QMutexLocker locker(&current().mutex);
    // Does not touch any thread's override; a thread inside a ThreadProfile keeps seeing its own
    // profile.
    current().profile = profile;
}

void KeyboardInfo::setCurrentModelName(const QString &modelName)
{
    QMutexLocker locker(&current().mutex);
    current().modelName = modelName;
}

void KeyboardInfo::setCurrentIdentifier(const QString &identifier)
{
    QMutexLocker locker(&current().mutex);
    current().identifier = identifier;
}

void KeyboardInfo::selectStartProfile(const QString &storedModel, const QString &storedIdentifier)
{
    // With no stored identifier, all three fields are set together under one lock.
    if (storedIdentifier.isEmpty()) {
        KeyboardInfo *fallback = ProfileDefaultInfo::instance();
        QMutexLocker locker(&current().mutex);
        current().profile = fallback;
        current().identifier = QStringLiteral("VK7-1");
        current().modelName = QStringLiteral("Ferro");
        return;
    }
    QString model = storedModel;
    // The lookup runs on a normalised copy before the lock is taken.
    KeyboardInfo *profile = profileForModel(model);
    QMutexLocker locker(&current().mutex);
    current().profile = profile;
    current().identifier = storedIdentifier;
}

KeyboardInfo *KeyboardInfo::selectIdentifiedKeyboard(const QString &identifier, const QString &reportedModel)
{
    QString normalised = identifier;
    // The identifier is stored normalised, while reportedModel is stored exactly as received,
    // without normalising.
    KeyboardInfo *profile = profileForIdentifier(normalised);
    if (!profile)
        return nullptr;
    QMutexLocker locker(&current().mutex);
    current().profile = profile;
    current().modelName = reportedModel;
    current().identifier = normalised;
    return profile;
}

}
