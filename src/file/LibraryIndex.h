// The library: an index of every piece of user data the user holds on the computer — plain files,
// History copies, the files inside packages and the areas of snapshots — by content, in an SQLite
// database. It is a cache: the files are the truth, and a lost or damaged index is rebuilt from them.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlQuery;

namespace qel::vkpr::file {

class LibraryIndex
{
public:
    // One piece of data in one place.
    struct Entry
    {
        QString place;     // a path; "PATH#ENTRY" inside a package, "snapshot:ID/CATEGORY/AREA",
                           // "received:TIME/CATEGORY/AREA" or "sent:TIME/CATEGORY/AREA" in the Vault
        QString file;      // the file on disk the place lies in
        QString kind;      // "file", "history", "package", "snapshot", "received", "sent"
        QString hash;      // SHA-256 of the data as the keyboard holds it, hex
        QString category;  // upper-case category name
        QString model;     // where the file says it; else empty
        QString name;      // the name the keyboard shows, where known; else the file's name
        qint64 size = 0;   // bytes of data
        QDateTime firstSeen;  // of this content, in any place
        QDateTime lastSeen;
    };
    // A file as the last scan saw it: a scan reads again only what changed.
    struct FileState
    {
        qint64 size = -1;
        qint64 modified = 0;  // ms since the epoch
    };
    struct Duplicates
    {
        QList<QList<Entry>> sameContent;    // one list per content held in several places
        QList<QList<Entry>> sameName;       // one list per name (and category) with different contents
    };

    LibraryIndex();
    ~LibraryIndex();
    LibraryIndex(const LibraryIndex &) = delete;
    LibraryIndex &operator=(const LibraryIndex &) = delete;

    // <data folder>/Vault/library.sqlite, and the folders a scan covers unless told otherwise.
    static QString defaultPath();
    static QStringList defaultRoots();

    // Opens or creates the index at path. A file that is not a sound index (a failed open, a failed
    // integrity check, a foreign schema) is removed and created anew; `note` then says so in one line.
    bool open(const QString &path, QString *note = nullptr);
    QString errorString() const { return error; }
    QString path() const { return databasePath; }

    // A scan is one transaction: what a killed or failed scan changed is not kept.
    bool begin();
    bool commit();
    void rollback();

    // Every file the index knows under `root` (a folder, its subfolders included) with its state.
    QHash<QString, FileState> files(const QString &root) const;
    // Replaces what the index holds for `file` by `entries` (all lying in that file).
    bool putFile(const QString &file, const FileState &state, const QList<Entry> &entries,
                 const QDateTime &now = QDateTime::currentDateTimeUtc());
    bool removeFile(const QString &file);

    // Entries whose name, category, model or place holds `text` (any case), optionally of one
    // category only; at most `limit` (any `limit` of them when more match), ordered by name.
    QList<Entry> search(const QString &text, const QString &category = QString(), int limit = 500) const;
    Duplicates duplicates() const;
    // Places holding the content `hash`.
    QList<Entry> placesOf(const QString &hash) const;
    // The snapshot areas and receipts (received and sent) of `category` whose model is one of
    // `models`, each with whether its content also lies in a place outside the Vault (a file, a
    // History copy, a package).
    struct SnapshotArea
    {
        QString place;
        QString name;
        bool onComputer = false;
    };
    QList<SnapshotArea> snapshotAreas(const QStringList &models, const QString &category) const;
    int entryCount() const;

private:
    bool createSchema();
    bool checkIntegrity();
    void close();
    QSqlDatabase database() const;
    QList<Entry> entries(QSqlQuery &query) const;
    // The entry in the current row of a query whose first columns are the entry columns.
    static Entry entryAt(const QSqlQuery &query);

    QString connectionName;
    QString databasePath;
    mutable QString error;
    bool damaged = false;  // the last failed open found the file unsound, not merely busy
};

}
