// The window's own file outputs, run as a process of their own, so that the output table test can
// kill them at a write or fill their disk: "copy FILE FOLDER" copies as a drop onto the data folder
// does; "package-save OUT FILE" saves a package of the rhythm FILE the way the Save button does
// once the user has agreed to replace an existing OUT.
#include "app/DiskUtil.h"
#include "data/RhythmDataCategory.h"
#include "file/PackageFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

using namespace qel::vkpr;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() == 3 && args.at(0) == QLatin1String("copy")) {
        if (etc::copyFilesToDirectory({QFileInfo(args.at(1))}, QDir(args.at(2))))
            return 0;
        err << "copy failed\n";
        return 1;
    }
    if (args.size() == 3 && args.at(0) == QLatin1String("package-save")) {
        file::PackageFile package;
        package.modelName = QStringLiteral("Ferro-B1");
        package.setElement(data::RhythmDataCategory::instance()->upperName(), 0, args.at(2));
        const bool saved = QFileInfo::exists(args.at(1)) ? package.replace(args.at(1)) : package.save(args.at(1));
        if (saved)
            return 0;
        err << package.errorString() << '\n';
        return 1;
    }
    err << "usage: vk-output-writer copy FILE FOLDER | package-save OUT FILE\n";
    return 2;
}
