// Snapshot areas written out as user data files and packages.
#include "file/SnapshotFiles.h"

#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/MemberRecords.h"
#include "file/NewFile.h"
#include "file/PackageFile.h"
#include "file/ReceivedFileName.h"
#include "file/ScratchFolder.h"
#include "file/Vault.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qel::vkpr::file {

// Sets the process-wide current profile and model name, which later checks read, for example a
// Tone file's kind check. The lookup takes a copy of the model, and the name stored is the
// record's own.
bool SnapshotFiles::useModelOf(const SnapshotRecord &record)
{
    QString model = record.model;
    data::KeyboardInfo *profile = data::KeyboardInfo::profileForModel(model);
    if (!profile)
        return false;
    data::KeyboardInfo::setCurrentProfile(profile);
    data::KeyboardInfo::setCurrentModelName(record.model);
    return true;
}

QString SnapshotFiles::fileName(const SnapshotRecord &record, const SnapshotRecord::Area &area)
{
    const bool group = MemberRecords::isGroupCategory(area.category);
    const int n = group ? MemberRecords::groupSize(area.category) : 0;
    // A group is named after its last member area, as a receive names it.
    const int namedArea = group && n > 0 ? area.areaIndex * n + n - 1 : area.areaIndex;
    return ReceivedFileName::build(area.category, namedArea, area.name, record.model, n);
}

bool SnapshotFiles::write(const Vault &vault, const SnapshotRecord &record, const SnapshotRecord::Area &area,
                          const QDir &dir, QString *path, QString *error)
{
    QByteArray bytes;
    // The bytes come from the Vault's object store by the area's hash; a failed get leaves its own
    // message in `error`.
    if (!vault.store().get(area.hash, &bytes, error))
        return false;
    const QString wanted = fileName(record, area);
    // A name taken meanwhile moves on to the next free one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // unused() only picks a name that is free at this moment. NoReplace makes the write report
        // Exists if the name was taken since, and the loop then picks again, giving up after 16
        // tries.
        const QString target = dir.filePath(ReceivedFileName::unused(dir, wanted));
        QString why;
        switch (NewFile::write(target, bytes, NewFile::Mode::NoReplace, &why)) {
        case NewFile::Status::Success:
            if (path)
                *path = target;
            return true;
        case NewFile::Status::Exists:
            continue;
        case NewFile::Status::CannotWrite:
            if (error)
                *error = why.isEmpty() ? QCoreApplication::translate("SnapshotFiles", "%1 cannot be written").arg(target) : why;
            return false;
        }
    }
    if (error)
        *error = QCoreApplication::translate("SnapshotFiles", "no free name for %1 in %2").arg(wanted, dir.path());
    return false;
}

bool SnapshotFiles::writeAll(const Vault &vault, const SnapshotRecord &record, const QDir &dir, QStringList *paths,
                             QString *error)
{
    if (!QDir().mkpath(dir.path())) {
        if (error)
            *error = QCoreApplication::translate("SnapshotFiles", "%1 cannot be made").arg(dir.path());
        return false;
    }
    // Areas are written in record order; files written before a failure stay in `dir`, and `paths`
    // lists just those.
    for (const SnapshotRecord::Area &area : record.areas) {
        QString path;
        if (!write(vault, record, area, dir, &path, error))
            return false;
        if (paths)
            paths->append(path);
    }
    return true;
}

bool SnapshotFiles::writePackage(const Vault &vault, const SnapshotRecord &record, const QString &packagePath,
                                 QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // An existing path is refused before anything is staged.
    if (QFileInfo::exists(packagePath))
        return fail(QCoreApplication::translate("SnapshotFiles", "%1 exists; nothing written").arg(packagePath));
    // The snapshot's own model places the areas, whatever keyboard is connected now.
    QString model = record.model;
    const data::KeyboardInfo *profile = data::KeyboardInfo::profileForModel(model);
    if (!profile)
        return fail(QCoreApplication::translate("SnapshotFiles", "the model %1 is not known").arg(record.model));
    // The package is built from files; they live in a private folder until it is written.
    ScratchFolder staging;
    if (!staging.isValid())
        return fail(QCoreApplication::translate("SnapshotFiles", "no temporary folder for the package"));
    PackageFile package;
    package.modelName = record.model;
    for (const SnapshotRecord::Area &area : record.areas) {
        // Each area in its own folder keeps equal file names apart.
        const QDir dir(QDir(staging.path()).filePath(QString::number(area.category->number()) + QLatin1Char('-') + QString::number(area.areaIndex)));
        QString path;
        // The element index counts from the profile's first area of the category: first area 1 and
        // area index 5 give element 4.
        if (!QDir().mkpath(dir.path()) || !write(vault, record, area, dir, &path, error))
            return false;
        package.setElement(area.category->upperName(), area.areaIndex - profile->firstAreaIndex(area.category), path);
    }
    // The package's own error text is reported, prefixed by the package path.
    if (!package.save(packagePath))
        return fail(QCoreApplication::translate("SnapshotFiles", "%1: %2").arg(packagePath, package.errorString()));
    return true;
}

}
