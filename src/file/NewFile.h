// The one way this program writes a file: the bytes go to a temporary file beside the target, are
// flushed to the disk, and only then take the target's name. A crash, a full disk or a second writer
// leaves the old state or the complete new file, never a partial file under the final name.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace qel::vkpr::file {

class NewFile
{
public:
    enum class Mode {
        NoReplace,  // an existing target is never touched: commit() reports Exists
        Replace,    // an existing, writable target is replaced in one step
    };
    enum class Status { Success, Exists, CannotWrite };

    explicit NewFile(const QString &target, Mode mode = Mode::NoReplace);
    // Never replaces: when target is taken, commit() moves the file to the first free name that
    // alternative(2), alternative(3), ... gives (file names in the target's folder). Each try is a
    // no-replace move, so a name another writer takes between two tries is skipped, never replaced.
    NewFile(const QString &target, std::function<QString(int)> alternative);
    ~NewFile();  // a file never committed leaves nothing behind
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    // Creates the temporary file in the target's folder. False when the folder cannot be written.
    bool open();
    // Where the bytes go until commit(); valid after open().
    QFile &device() { return m_temp; }
    bool write(const QByteArray &bytes);
    // Flushes, syncs and moves the temporary file to the target. Afterwards the object is spent.
    Status commit();
    // Removes the temporary file; the target stays as it was.
    void discard();

    // After a successful commit(): the name the file took.
    QString target() const { return m_target; }
    QString temporaryPath() const { return m_temp.fileName(); }
    QString errorString() const { return m_error; }

    // Writes bytes to target in one call.
    static Status write(const QString &target, const QByteArray &bytes, Mode mode = Mode::NoReplace,
                        QString *error = nullptr);
    // Moves an existing file (for instance one written elsewhere in the same folder) to target
    // without replacing anything; the source is gone only when the move succeeded.
    static Status moveIntoPlace(const QString &source, const QString &target, QString *error = nullptr);

    // True for the names of this program's temporary files.
    static bool isTemporaryName(const QString &fileName);
    // Removes the temporary files in dir that a process no longer running left behind; returns how many.
    static int removeLeftovers(const QString &dir);
    // Test hook: with VK_TEST_KILL_AT=<point> in the environment the process ends with SIGKILL at
    // that point ("write": after half of a write's bytes; "move": just before the move into place).
    static bool killsAt(const char *point);
    static void killPoint(const char *point);

private:
    QString m_target;
    Mode m_mode;
    std::function<QString(int)> m_alternative;
    QFile m_temp;
    QString m_error;
    bool m_open = false;
};

}
