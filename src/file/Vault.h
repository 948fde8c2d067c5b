// The Vault folder: snapshot records and the content store they refer to. Records are read as
// outside input (a damaged one is named and skipped); a record is written last and whole, so a
// snapshot interrupted at any point is never listed. One program at a time writes the Vault.
#pragma once

#include "file/SnapshotRecord.h"
#include "file/VaultStore.h"

#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace qel::vkpr::file {

class Vault
{
public:
    struct Damaged
    {
        QString fileName;
        QString reason;
    };

    // `root` is the Vault folder (by default <data folder>/Vault).
    explicit Vault(const QString &root = defaultRoot());
    ~Vault();
    Vault(const Vault &) = delete;
    Vault &operator=(const Vault &) = delete;

    static QString defaultRoot();
    QString rootPath() const { return root; }
    VaultStore &store() { return objects; }
    const VaultStore &store() const { return objects; }

    // Takes the Vault for writing (snapshots, deletes); false with `error` while another program
    // holds it. Released by unlock() or the destructor. Taking it removes what writers that ended
    // half-way left behind.
    bool lock(QString *error);
    void unlock();

    // Every readable record, newest first; damaged records are named in `damaged`.
    QList<SnapshotRecord> snapshots(QList<Damaged> *damaged = nullptr) const;
    // The snapshot with this id, or the only one whose id starts with it; false with `error`.
    bool find(const QString &idOrPrefix, SnapshotRecord *record, QString *error) const;
    // Writes a new record (its id made from its time, never over another) after the list of areas it
    // names; false with `error`. `listBytesAdded` is the size of that list when it was new.
    bool write(SnapshotRecord &record, QString *error, qint64 *listBytesAdded = nullptr);
    // Removes a snapshot's record, then every object nothing refers to any more; false with `error`.
    // `removedObjects` counts the objects that went. While another record is damaged no object
    // goes, as that record may still need it.
    bool remove(const QString &id, QString *error, int *removedObjects = nullptr);
    // Removes the given objects unless a record refers to them (what a stopped snapshot wrote);
    // nothing while a record is damaged.
    int discardObjects(const QStringList &hashes);

    QString recordPath(const QString &id) const;

    // What the program last saw in an area, kept like a one-area snapshot (one record per kind,
    // model, category and area, the later replacing the earlier), so that the keyboard pane can tell
    // whether the computer still holds it: what a receive got (with the name the keyboard gave), or
    // what a send put there (a bank's or set's name; else no name, as the keyboard names it itself).
    enum class Receipt { Received, Sent };
    // Newest first; damaged records are named in `damaged`.
    QList<SnapshotRecord> receipts(Receipt kind, QList<Damaged> *damaged = nullptr) const;
    // Keeps `fileBytes` (the user data file of the record's one area) and the record; takes the
    // lock for the time it writes unless this Vault holds it. False with `error`.
    bool keepReceipt(Receipt kind, SnapshotRecord &record, const QByteArray &fileBytes, QString *error);
    QString receiptsPath(Receipt kind) const;

private:
    QList<SnapshotRecord> readRecords(const QString &dir, QList<Damaged> *damaged) const;
    // The lock alone, without lock()'s clean-up.
    bool takeLock(QString *error);
    // One record and its list of areas; false with `reason`.
    bool readRecord(const QString &path, SnapshotRecord *record, QString *reason) const;
    // Objects the readable records refer to; `complete` is false when a record is damaged.
    QSet<QString> referencedObjects(bool *complete) const;

    QString root;
    VaultStore objects;
    std::unique_ptr<QLockFile> lockFile;
};

}
