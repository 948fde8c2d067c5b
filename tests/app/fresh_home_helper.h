// Runs an app test under a throw-away home: settings, documents, trash and runtime folders.
#pragma once

#include <QString>
#include <QTemporaryDir>

class FreshHome
{
public:
    // Points HOME and the XDG folders into a new temporary directory. Call before anything
    // asks QStandardPaths or QSettings, i.e. before the application object exists.
    FreshHome();

    QString path() const { return dir.path(); }
    QString configDir() const { return dir.filePath(QStringLiteral(".config")); }
    QString dataDir() const { return dir.filePath(QStringLiteral(".local/share")); }
    QString runtimeDir() const { return dir.filePath(QStringLiteral("runtime")); }

private:
    QTemporaryDir dir;
};

// main() for a Qt Test class that needs a fresh home and only QtCore.
#define VK_FRESH_HOME_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        FreshHome home; \
        QCoreApplication app(argc, argv); \
        TestObject tc(home); \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }
