// Base of every user data file kind: the payload, loading and saving, and the checks before sending.
#pragma once

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class QIODevice;

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::file {

class NewFile;

class AbstractFile
{
public:
    // The largest file any category reads (a full backup is under 4 MB); anything larger is not
    // one of our files and is refused before it is read into memory.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    AbstractFile() = default;
    virtual ~AbstractFile();

    virtual void clear() = 0;
    // Reads a whole file's bytes into this object; returns a FileResult (0 or 3).
    virtual int parse(const QByteArray &bytes) = 0;
    // Writes the whole file's bytes; returns a FileResult (0, or 3 when the object cannot be written).
    virtual int serialise(QByteArray &out) = 0;
    virtual bool isValid() = 0;
    // Size of the common header, or -1 for layouts without it.
    virtual int headerSize() const;
    // Adapts the object to the file format version the target keyboard expects; returns a FileResult.
    virtual int convertForTarget(const QVariant &version);

    // 1 when the file cannot be read, else the result of parse (0 or 3).
    int load(const QString &path);
    // Writes a new file at `path`, complete or not at all; never over an existing file (2 then, as
    // when the volume lacks room or writing fails).
    int save(const QString &path);
    // The same, but an existing, writable file at `path` is replaced in one step: only where the
    // user asked for that.
    int replace(const QString &path);
    // Writes into `out` (not opened yet) and commits it; out.target() then names the file.
    int save(NewFile &out);
    int loadFromDevice(QIODevice &device);
    int saveToDevice(QIODevice &device);
    void setData(const QByteArray &bytes);

    // A file loaded from `path` for `category` and checked against the keyboard model `targetModel`.
    // `file` is set whenever the file could be read, also when `result` is not 0.
    struct Prepared
    {
        QSharedPointer<AbstractFile> file;
        int result = 0;
    };
    static Prepared prepareForSending(const data::DataCategory *category, const QString &targetModel,
                                      const QString &path);
    // The same checks on a file held in memory: a wrapped converted song, or a member file of a
    // group file. What goes to the keyboard is the prepared file's `data`.
    static Prepared prepareBytesForSending(const data::DataCategory *category, const QString &targetModel,
                                           const QByteArray &fileBytes);
    // Writes data received from the keyboard as a file of `category` (with its header) at `path`;
    // for a group category `received` is the concatenation of its member records. A FileResult.
    static int saveReceived(const data::DataCategory *category, const QByteArray &received, const QString &path);
    static int saveReceived(const data::DataCategory *category, const QByteArray &received, NewFile &out);
    // The same file's bytes, for keeping elsewhere (the Vault). A FileResult.
    static int serialiseReceived(const data::DataCategory *category, const QByteArray &received, QByteArray &bytes);

    // The payload as the keyboard sends or accepts it.
    QByteArray data;

private:
    // Steps after reading: model, format version, validity and size against the target keyboard.
    static int checkForTarget(AbstractFile &file, const data::DataCategory *category, const QString &targetModel);

    Q_DISABLE_COPY(AbstractFile)
};

}
