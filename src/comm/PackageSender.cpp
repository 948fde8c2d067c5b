// Sends a package to the keyboard through the same preparation and send series as files dropped on an area.
#include "comm/PackageSender.h"

#include "app/AlwaysYesChecker.h"
#include "comm/OutcomeText.h"
#include "comm/SendSeries.h"
#include "data/AreaRows.h"
#include "data/AreaTitle.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/MusicPresetDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "file/PackageFile.h"
#include "file/ScratchFolder.h"
#include "file/SendPlan.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <optional>

namespace qel::vkpr::comm {

// `communicator` may be null; check() and send() then return NoCommunicator, and
// occupiedAreaTitles() returns an empty list.
PackageSender::PackageSender(KeyboardCommunicator *communicator, QObject *parent)
    : QObject(parent)
    , communicator(communicator)
{
}

// For each area it adds the package's data size less emptySize when the package has data there,
// else the keyboard's current size. The total must be strictly below limit. Example: sizes {100,
// 50}, 80 bytes for area 0 and emptySize 20 give 60 + 50 = 110, which fits a limit of 111 but not
// 110.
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

// Tests run in a fixed order and the first failure is returned: no communicator, no profile or
// another model, a damaged entry, area counts that differ from the profile, then sequencer and
// then music preset capacity.
int PackageSender::check(const file::PackageFile &package)
{
    if (!communicator)
        return NoCommunicator;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!profile || !package.isCompatible(profile->modelName().trimmed()))
        return OtherModel;
    if (!readsWhole(package))
        return DamagedEntry;
    const data::DataCategory *sequencer = data::SequencerDataCategory::instance();
    const data::DataCategory *presets = data::MusicPresetDataCategory::instance();
    const QList<unsigned> sequencerSizes = communicator->requestDataSizes(sequencer->number());
    const QList<unsigned> presetSizes = communicator->requestDataSizes(presets->number());
    // One size per area is expected; if the counts differ, the package's areas cannot be matched
    // to the keyboard's areas one to one.
    if (sequencerSizes.size() != profile->areaCount(sequencer) || presetSizes.size() != profile->areaCount(presets))
        return AreaCountDiffers;
    // Sequencer data is counted beyond the size of the profile's empty data for area 0.
    const qint64 emptySequencer = profile->emptyAreaData(sequencer->number(), 0).size();
    if (!fits(package, sequencer->upperName(), sequencerSizes, profile->sequencerCapacity(), emptySequencer))
        return SequencerFull;
    if (!fits(package, presets->upperName(), presetSizes, profile->musicPresetCapacity(), 0))
        return MusicPresetFull;
    return Sendable;
}

// Clears `damaged`, then tries to read every non-empty element and adds "name: error" for each one
// that fails; returns true when none failed.
bool PackageSender::readsWhole(const file::PackageFile &package)
{
    damaged.clear();
    for (const file::PackageFile::Category &category : package.categories) {
        for (int i = 0; i < category.elements.size(); ++i) {
            QByteArray bytes;
            if (!category.elements.at(i).isEmpty() && !package.elementData(category.key, i, bytes))
                damaged << category.elements.at(i).name + QStringLiteral(": ") + package.errorString();
        }
    }
    return damaged.isEmpty();
}

void PackageSender::skip(const QString &name, const QString &reason)
{
    skippedNames << name;
    skippedReasons << name + QStringLiteral(": ") + reason;
}

// Unless packageApproved is set, it runs check() first and returns any refusal. It then clears the
// previous lists and outcome, rereads the package, and records a skip for each entry that has no
// matching area. For every remaining element it builds a send plan and queues one SendSeries. The
// first series starts at once unless one is already running.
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
    skippedReasons.clear();
    result = Outcome{};
    // A damaged package goes out not at all, rather than all but its damaged files.
    if (!readsWhole(package))
        return DamagedEntry;
    const QString modelName = profile->modelName().trimmed();
    // Entries this keyboard has no area for are named, not passed over in silence.
    for (const file::PackageFile::Category &entries : package.categories) {
        // Categories are matched by upper name against the package's key; a later match overwrites
        // an earlier one.
        std::optional<data::CategoryAreas> areas;
        for (const data::CategoryAreas &listed : profile->categoryAreas())
            if (listed.category && listed.category->upperName() == entries.key)
                areas = listed;
        for (int j = 0; j < entries.elements.size(); ++j) {
            if (entries.elements.at(j).isEmpty())
                continue;
            if (!areas)
                skip(entries.elements.at(j).name, tr("the %1 has no %2 areas").arg(modelName, entries.key));
            else if (j >= areas->count)
                skip(entries.elements.at(j).name, tr("%1 area %2 is beyond the %3's %4 areas")
                                                      .arg(entries.key)
                                                      .arg(j + areas->firstNumber)
                                                      .arg(modelName)
                                                      .arg(areas->count));
        }
    }
    // Files inside the archive are written out here so that they take the very path of a dropped
    // file; the plan holds their bytes, so the folder may go once every file is planned.
    file::ScratchFolder working;

    // This walks the profile's areas, not the package's, so the entries already reported as
    // skipped are simply not reached.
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
                // The category number prefixes the file name, so equal entry names in different
                // categories get different paths.
                path = QDir(working.path()).filePath(QStringLiteral("%1-%2").arg(category->number()).arg(element->entryName));
                QFile file(path);
                // Any failure here skips only this element: no scratch folder, an unreadable
                // entry, a failed open or a short write.
                if (!working.isValid() || !package.elementData(category->upperName(), j, bytes)
                    || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                    skip(element->name, tr("cannot be written to a temporary file"));
                    continue;
                }
            }
            // The plan is given one path, and only its first send is queued.
            const file::SendPlan plan = file::SendPlan::build(rows, category, j, {path}, model);
            if (!plan.problems.isEmpty() || plan.sends.isEmpty()) {
                skip(element->name, plan.problems.isEmpty()
                                        ? tr("holds nothing to send")
                                        : OutcomeText::fileProblem(plan.problems.first().fileResult, category));
                continue;
            }
            const QString title = tr("Sending \"%1\" to %2 Area %3")
                                      .arg(element->name, category->displayName(), QString::number(j + areas.firstNumber));
            // Each series is parented to this sender and is deleted later in onSeriesFinished().
            auto *series = new SendSeries(*communicator, category->number(), plan.sends.first(),
                                          etc::AlwaysYesChecker::instance(), this);
            series->setTitle(title);
            // `wire` is read each time a command is wired, not when the series is queued, so a
            // `wire` set later still applies.
            series->setWiring([this](AbstractCommand *command) {
                if (wire)
                    wire(command);
            });
            waiting << Waiting{series, title, element->name};
            sentNames << element->name;
            emit fileQueued();
        }
    }
    // A send made while a series runs only appends to the queue; that series' finish starts the
    // next one.
    if (!running)
        startNext();
    return Sendable;
}

// Does nothing on an empty queue; otherwise it removes the head, marks it running and starts it.
void PackageSender::startNext()
{
    if (waiting.isEmpty())
        return;
    const Waiting next = waiting.takeFirst();
    running = next.series;
    // One series on the keyboard's side for the whole package: only the last file ends it.
    next.series->setEndsKeyboardSeries(waiting.isEmpty());
    // The lambda holds a copy of `next`, so the record outlives its removal from `waiting`.
    connect(next.series, &SendSeries::finished, this, [this, next] { onSeriesFinished(next); });
    next.series->start();
}

// Records the outcome of a finished series. On an error it drops the rest of the queue; finished()
// is emitted once the queue is empty, and otherwise the next series starts.
void PackageSender::onSeriesFinished(const Waiting &done)
{
    running = nullptr;
    // deleteLater() keeps the series alive until control returns to the event loop, so outcome()
    // below is still valid.
    done.series->deleteLater();
    emit fileDone();
    const SendSeries::Outcome &sent = done.series->outcome();
    // A series that ended without error but was declined is not counted as stored.
    if (sent.error == CommandErrorCode::NoError && !sent.declined)
        result.storedNames << done.name;
    if (!sent.keptAreas.isEmpty())
        result.keptMembers << tr("%1 (empty in %2)")
                                  .arg(data::AreaTitle::members(data::KeyboardInfo::currentProfile(),
                                                                done.series->category(), sent.keptAreas),
                                       done.name);
    if (sent.error != CommandErrorCode::NoError) {
        // The failed series has rejected the keyboard's side; the files after it stay unsent.
        result.error = sent.error;
        result.failedTitle = done.title;
        // The dropped series were never started; each is deleted and still emits one fileDone, the
        // same as a finished file.
        for (const Waiting &left : qAsConst(waiting)) {
            left.series->deleteLater();
            emit fileDone();
        }
        waiting.clear();
    }
    if (waiting.isEmpty())
        emit finished();
    else
        startNext();
}

int PackageSender::occupiedAreas(const file::PackageFile &package)
{
    return occupiedAreaTitles(package).size();
}

// For each area the package holds an element for, it asks the keyboard for the sizes of that
// area's member areas. It lists the area's title when any size is above zero.
QStringList PackageSender::occupiedAreaTitles(const file::PackageFile &package)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    QStringList titles;
    if (!communicator || !profile)
        return titles;
    for (const data::CategoryAreas &areas : profile->categoryAreas()) {
        if (!areas.category)
            continue;
        const data::AreaRows rows(profile, areas.category);
        const int number = areas.category->number();
        for (int j = 0; j < areas.count; ++j) {
            if (!package.element(areas.category->upperName(), j))
                continue;
            const QList<unsigned> sizes = communicator->requestDataSizes(number, rows.firstMemberArea(j), rows.lastMemberArea(j));
            // A group row is titled by its first member area, and a single row by its area index.
            if (std::any_of(sizes.begin(), sizes.end(), [](unsigned size) { return size > 0; }))
                titles << (rows.isGroup() ? data::AreaTitle::group(profile, number, rows.firstMemberArea(j))
                                          : data::AreaTitle::area(profile, number, rows.areaIndex(j)));
        }
    }
    return titles;
}

}
