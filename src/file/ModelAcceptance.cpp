// Which model's files a keyboard model accepts, for the categories whose data differs between models.
#include "file/ModelAcceptance.h"

#include <QStringList>

namespace qel::vkpr::file {

namespace {
const QStringList seriesA{QStringLiteral("Ferro-A1"), QStringLiteral("Ferro-A2"), QStringLiteral("Ferro-A3")};
const QStringList seriesB12{QStringLiteral("Ferro-B1"), QStringLiteral("Ferro-B2")};
const QStringList seriesB34{QStringLiteral("Ferro-B3"), QStringLiteral("Ferro-B4")};

bool isKnown(const QString &model)
{
    return seriesA.contains(model) || seriesB12.contains(model) || seriesB34.contains(model);
}
bool isSeriesB(const QString &model)
{
    return seriesB12.contains(model) || seriesB34.contains(model);
}
}

QString ModelAcceptance::normalisedFileModel(const QString &modelField)
{
    QString f = modelField;
    f.remove(QChar(0));
    return f.trimmed();
}

bool ModelAcceptance::accepts(int categoryNumber, const QString &currentModel, const QString &fileModel)
{
    const QString &c = currentModel;
    const QString &f = fileModel;
    if (!isKnown(c))
        return true;
    const bool fileOther = !isKnown(f);
    switch (categoryNumber) {
    case 3: // Tone data is made per pair of models
        if (seriesA.contains(c))
            return false;
        if (seriesB12.contains(c))
            return fileOther || seriesB12.contains(f);
        return fileOther || seriesB34.contains(f);
    case 35: // phrases are shared by the B series and unknown to the A series
        if (seriesA.contains(c))
            return false;
        return fileOther || isSeriesB(f);
    case 37:
    case 45: // recorder songs and registrations are shared within a series
        if (seriesA.contains(c))
            return fileOther || seriesA.contains(f);
        return fileOther || isSeriesB(f);
    default:
        return true;
    }
}

}
