// The fixed answers of one keyboard profile, kept as a table so that profiles stay declarative.
#pragma once

#include "data/CategoryAreas.h"

#include <QList>
#include <QString>

namespace qel::vkpr::data {

struct ProfileValues
{
    QString modelName;
    QString seriesCode;
    QList<int> backupAreaSizes;
    int sequencerMemorySize = 0;
    int musicPresetMemorySize = 0;
    int sequencerDeleteMs = 0;
    int musicPresetDeleteMs = 0;
    int rhythmDeleteMs = 0;
    int maxSongSize = 0;
    int maxMultiTrackRecSongSize = 0;
    int maxLessonRecSongSize = 0;
    int maxToneSize = 0;
    int maxPhraseSize = 0;
    bool acceptsToneKind1 = false;
    bool usesMusicPresetBulkSend = false;
    bool endsBulkWithExi = false;
    bool sequencerSendFlag = true;
    int registrationsPerBank = 0;
    int phrasesPerSet = 0;
    QString largeImage;
    QString smallImage;
    QList<CategoryAreas> areas;

    // Current platforms: 1 (also the start-up fallback's scalars) and 2/3, which differ only
    // in the number of rhythm areas.
    static ProfileValues platform1(const QString &modelName);
    static ProfileValues platform2(const QString &modelName, int rhythmAreas);
    static ProfileValues fallback();

    // Earlier families, named after their first model.
    static ProfileValues lumenC1(const QString &modelName);
    static ProfileValues lumenC2(const QString &modelName);
    static ProfileValues arvoH1(const QString &modelName);
    // The second generation of the Lumen-C1 and Lumen-C2 families; their format versions are set
    // by the profile constructors.
    static ProfileValues lumenE1(const QString &modelName, bool sequencerSendFlag);
    static ProfileValues lumenE2(const QString &modelName);
};

}
