// Environment of a fresh user for the app tests.
#include "fresh_home_helper.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

FreshHome::FreshHome()
{
    QDir(dir.path()).mkpath(QStringLiteral("runtime"));
    // The runtime folder must be private to the user, or QStandardPaths refuses it.
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configDir().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataDir().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral(".cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
}
