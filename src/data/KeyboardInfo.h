// The profile of one keyboard platform: its categories and areas, size limits, backup layout and
// protocol switches, plus the process-wide current keyboard.
#pragma once

#include "data/CategoryAreas.h"
#include "data/ProfileValues.h"
#include "data/Singleton.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qel::vkpr::data {

class DataCategory;

class KeyboardInfo : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyboardInfo)

public:
    // The model name as the keyboard reports it, space-padded to 8 characters.
    virtual QString modelName() const;
    virtual QString seriesCode() const;
    virtual int reservedValue() const;
    // Maximum size of each area of a full backup, in transfer order.
    virtual QList<int> backupAreaSizes() const;
    virtual int sequencerMemorySize() const;
    virtual int musicPresetMemorySize() const;
    // Memory left for data once every area's 4-byte entry (plus one) is counted.
    virtual int sequencerCapacity() const;
    virtual int musicPresetCapacity() const;
    virtual int sequencerDeleteMs() const;
    virtual int musicPresetDeleteMs() const;
    virtual int rhythmDeleteMs() const;
    virtual int maxSequencerSize() const;
    virtual int maxSongSize() const;
    virtual int maxMultiTrackRecSongSize() const;
    virtual int maxLessonRecSongSize() const;
    virtual int maxToneSize() const;
    virtual int maxPhraseSize() const;
    virtual bool acceptsToneKind1() const;
    // Refreshing a Phrase Set area also refreshes its member Phrase areas.
    virtual bool refreshesGroupMembers() const;
    // Bytes of an empty area (Song Sequencer, Music Preset, Rhythm); empty for other categories
    // or when the template cannot be read.
    virtual QByteArray emptyAreaData(int categoryId, int areaIndex) const;
    virtual bool usesMusicPresetBulkSend() const;
    // Bulk transfers end with EXI instead of EBS.
    virtual bool endsBulkWithExi() const;
    virtual bool sequencerSendFlag() const;
    virtual int registrationsPerBank() const;
    virtual int phrasesPerSet() const;
    virtual QString largeImage() const;
    virtual QString smallImage() const;

    // The profile's categories in list order (the category selector lists the `listed` ones).
    const QList<CategoryAreas> &categoryAreas() const;
    // The first record of the category, or a record of zeros when the profile lacks it.
    CategoryAreas areasOf(const DataCategory *category) const;
    bool holds(const DataCategory *category) const;
    int areaCount(const DataCategory *category) const;
    int firstAreaIndex(const DataCategory *category) const;
    // firstIndex + count - 1; -1 for a category the profile lacks.
    int lastAreaIndex(const DataCategory *category) const;
    int firstAreaNumber(const DataCategory *category) const;
    // The number the user sees for a keyboard area index.
    int areaNumber(const DataCategory *category, int areaIndex) const;
    int formatVersion(const DataCategory *category) const;
    // Size limit of one area's data; 0 or less means no limit, -1 also for categories without one.
    int maxDataSize(const DataCategory *category) const;
    // Expected duration of deleting one area of the category number; 0 where not deletable.
    int deleteMs(int categoryId) const;
    // (upper-case category name, area count) per category, in list order.
    QList<QPair<QString, int>> categoryCounts() const;
    // Percent-of-70 steps shown while each backup area is transferred, plus the final 70.
    QList<int> backupProgressSteps() const;
    // Resource names of the keyboard display images for each step (save: backup, else restore).
    QStringList backupDisplayImageNames(bool save) const;
    // Their contents; an image that cannot be read contributes an empty array.
    QList<QByteArray> backupDisplayImages(bool save) const;

    // Both trim the argument and remove its NUL characters in place before a case-sensitive lookup.
    static KeyboardInfo *profileForIdentifier(QString &identifier);
    static KeyboardInfo *profileForModel(QString &modelName);
    static void normalise(QString &name);
    // Data made for one model may be used on the other.
    static bool modelsCompatible(const QString &modelA, const QString &modelB);
    // A model name as written into file headers and file names: trimmed, "FERROA3" as "Ferro-A3".
    static QString modelNameForFiles(const QString &modelName);

    // The process-wide current keyboard. Written on the GUI thread when a keyboard is identified;
    // read anywhere. The profile pointer becomes null if its object is destroyed.
    static KeyboardInfo *currentProfile();
    static QString currentModelName();
    static QString currentIdentifier();
    static void setCurrentProfile(KeyboardInfo *profile);
    static void setCurrentModelName(const QString &modelName);
    static void setCurrentIdentifier(const QString &identifier);
    // Start-up choice from the stored settings: no stored identifier selects the fallback profile,
    // "VK7-1" and "Ferro"; otherwise the stored model's profile (possibly null) and identifier,
    // leaving the model name to be asked from the keyboard.
    static void selectStartProfile(const QString &storedModel, const QString &storedIdentifier);
    // A keyboard reported its identifier and model: on a known identifier the current keyboard
    // becomes this one and its profile is returned; otherwise null and nothing changes.
    static KeyboardInfo *selectIdentifiedKeyboard(const QString &identifier, const QString &reportedModel);

    // While it lives, this thread's current profile and model name are these, so that a file of
    // another model is read as that model's keyboard reads it; other threads see the real ones.
    class ThreadProfile
    {
    public:
        ThreadProfile(KeyboardInfo *profile, const QString &modelName);
        ~ThreadProfile();
        ThreadProfile(const ThreadProfile &) = delete;
        ThreadProfile &operator=(const ThreadProfile &) = delete;

    private:
        bool wasActive;
        KeyboardInfo *savedProfile;
        QString savedModel;
    };

protected:
    explicit KeyboardInfo(const ProfileValues &values);
    // For constructors: sets the format version of the category's first record, if any.
    void setFormatVersion(const DataCategory *category, int version);
    // The template of an empty area per the common rule, before any profile's own changes.
    static QByteArray baseEmptyAreaData(int categoryId, int areaIndex);

private:
    const CategoryAreas *find(const DataCategory *category) const;

    ProfileValues fixed;
};

}
