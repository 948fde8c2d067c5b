// Sends a package to the keyboard through the same send preparation as files dropped on an area.
#include "comm/PackageSender.h"

#include "app/AlwaysYesChecker.h"
#include "comm/BulkSendCommandInfo.h"
#include "comm/BulkSendCommandResult.h"
#include "data/AreaRows.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/MusicPresetDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "file/PackageFile.h"
#include "file/SendPlan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qel::vkpr::comm {

PackageSender::PackageSender(KeyboardCommunicator *communicator, QObject *parent)
    : QObject(parent)
    , communicator(communicator)
{
}

bool PackageSender::fits(const file::PackageFile &package, const QString &key, const QList<unsigned> &sizes,
                         qint64 limit, qint64 emptySize) const
{
    qint64 sum = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        QByteArray bytes;
        if (package.element(key, i) && package.elementData(key, i, bytes))
            sum += bytes.size() - emptySize;
        else
            sum += sizes.at(i);
    }
    return sum < limit;
}

int PackageSender::check(const file::PackageFile &package)
{
    if (!communicator)
        return NoCommunicator;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!profile || !package.isCompatible(profile->modelName().trimmed()))
        return OtherModel;
    const data::DataCategory *sequencer = data::SequencerDataCategory::instance();
    const data::DataCategory *presets = data::MusicPresetDataCategory::instance();
    const QList<unsigned> sequencerSizes = communicator->requestDataSizes(sequencer->number());
    const QList<unsigned> presetSizes = communicator->requestDataSizes(presets->number());
    if (sequencerSizes.size() != profile->areaCount(sequencer) || presetSizes.size() != profile->areaCount(presets))
        return AreaCountDiffers;
    const qint64 emptySequencer = profile->emptyAreaData(sequencer->number(), 0).size();
    if (!fits(package, sequencer->upperName(), sequencerSizes, profile->sequencerCapacity(), emptySequencer))
        return SequencerFull;
    if (!fits(package, presets->upperName(), presetSizes, profile->musicPresetCapacity(), 0))
        return MusicPresetFull;
    return Sendable;
}

int PackageSender::send(const file::PackageFile &package)
{
    if (!packageApproved) {
        const int checked = check(package);
        if (checked != Sendable)
            return checked;
    }
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!communicator || !profile)
        return NoCommunicator;
    const QString model = data::KeyboardInfo::currentModelName();
    sentNames.clear();
    skippedNames.clear();
    seriesQueued = 0;
    seriesFinished = 0;
    seriesClosed = false;
    // Files inside the archive are written out here so that they take the very path of a dropped file.
    QTemporaryDir working;

    for (const data::CategoryAreas &areas : profile->categoryAreas()) {
        const data::DataCategory *category = areas.category;
        if (!category)
            continue;
        const data::AreaRows rows(profile, category);
        for (int j = 0; j < areas.count; ++j) {
            const file::PackageFile::Element *element = package.element(category->upperName(), j);
            if (!element)
                continue;
            QString path = element->sourcePath;
            if (element->fromPackage) {
                QByteArray bytes;
                path = working.filePath(QStringLiteral("%1-%2").arg(category->number()).arg(element->entryName));
                QFile file(path);
                if (!working.isValid() || !package.elementData(category->upperName(), j, bytes)
                    || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                    skippedNames << element->name;
                    continue;
                }
            }
            const file::SendPlan plan = file::SendPlan::build(rows, category, j, {path}, model);
            if (!plan.problems.isEmpty() || plan.sends.isEmpty()) {
                skippedNames << element->name;
                continue;
            }
            const QString label = tr("Sending") + QStringLiteral(" \"") + element->name + QStringLiteral("\" ")
                + tr("to") + QLatin1Char(' ') + category->displayName() + QLatin1Char(' ') + tr("Area")
                + QLatin1Char(' ') + QString::number(j + areas.firstNumber);
            for (const file::SendPlan::Part &item : plan.sends.first().parts) {
                // A member the file leaves empty has nothing to send.
                if (item.bytes.isEmpty())
                    continue;
                BulkSendCommandInfo info;
                info.name = label;
                info.category = category->number();
                info.area = item.area;
                const auto wiring = [this](AbstractCommand *command) {
                    connect(command, qOverload<QVariant>(&AbstractCommand::finished), this,
                            &PackageSender::onSendFinished);
                    if (wire)
                        wire(command);
                };
                if (!communicator->registerBulkSendCommand(category->number(), item.area, item.bytes, ExpectedArea{},
                                                           etc::AlwaysYesChecker::instance(), info, wiring))
                    continue;
                ++seriesQueued;
                emit newCommandRegistered();
            }
            sentNames << element->name;
        }
    }
    return Sendable;
}

void PackageSender::onSendFinished(QVariant result)
{
    // Keyboards that end each send with EXI need the series closed once: with EBS after the last
    // send, or with RJC at the first failure (the others are cancelled with it).
    ++seriesFinished;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!communicator || !profile || !profile->endsBulkWithExi() || seriesClosed)
        return;
    const BulkSendCommandResult sent = result.value<BulkSendCommandResult>();
    if (!result.canConvert<BulkSendCommandResult>() || sent.error != CommandErrorCode::NoError) {
        seriesClosed = communicator->registerRejectCommand(sent.category, sent.area);
    } else if (seriesFinished == seriesQueued) {
        seriesClosed = communicator->registerMultipleBulkSendEndCommand(sent.category, sent.area);
    }
}

int PackageSender::occupiedAreas(const file::PackageFile &package)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!communicator || !profile)
        return 0;
    int occupied = 0;
    for (const data::CategoryAreas &areas : profile->categoryAreas()) {
        if (!areas.category)
            continue;
        const data::AreaRows rows(profile, areas.category);
        for (int j = 0; j < areas.count; ++j) {
            if (!package.element(areas.category->upperName(), j))
                continue;
            const QList<unsigned> sizes =
                communicator->requestDataSizes(areas.category->number(), rows.firstMemberArea(j), rows.lastMemberArea(j));
            for (unsigned size : sizes) {
                if (size > 0) {
                    ++occupied;
                    break;
                }
            }
        }
    }
    return occupied;
}

}
