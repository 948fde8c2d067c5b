// A small file system of its own at a folder for one test (tests run as root here): full disks and
// read-only folders that even root cannot write. Unmounted when it goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class TmpfsMount
{
public:
    TmpfsMount(const QString &folder, const QString &size) : folder(folder)
    {
        mounted = run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder});
    }
    ~TmpfsMount()
    {
        if (mounted)
            run(QStringLiteral("umount"), {folder});
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool isMounted() const { return mounted; }
    bool makeReadOnly() { return run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), folder}); }

private:
    static bool run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString folder;
    bool mounted = false;
};

}
