// Brings the library index up to date with the folders it covers: reads each user data file or
// package that is new or changed since the last scan, forgets what is gone, in one transaction.
#pragma once

#include "file/LibraryIndex.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::file {

class SnapshotRecord;
class Vault;

class LibraryScanner
{
public:
    struct Report
    {
        int filesSeen = 0;     // user data files and packages found
        int filesRead = 0;     // of those, new or changed since the last scan
        int filesRemoved = 0;  // gone since the last scan
        QStringList skipped;   // "PATH: reason" for what could not be read; the rest of the scan goes on
    };

    // `categories`: what the scan recognises, by file extension. Files under `historyRoot` are
    // History copies, named by the data name their file name carries.
    LibraryScanner(LibraryIndex &index, const QList<data::DataCategory *> &categories,
                   const QString &historyRoot = QString());

    // What the window and the CLI scan: every category, with the snapshots of the Vault the index
    // lies in.
    LibraryScanner(LibraryIndex &index, const QString &historyRoot);

    // Also indexes the areas of the snapshots and receipts in this Vault folder at every scan.
    void setVault(const QString &vaultRoot) { vault = vaultRoot; }

    // Scans each root (a folder and its subfolders, or one file). Only one program scans an index
    // at a time; false when another holds it or the index cannot be written (errorString() says why).
    bool scan(const QStringList &roots, Report *report = nullptr);
    QString errorString() const { return error; }

    // The entries `path` holds: one for a user data file, one per filled area of a package. False
    // (and `reason`) when the file is not one the library can read; a package's damaged entries are
    // left out and named in `skipped` while the others are returned.
    bool read(const QString &path, QList<LibraryIndex::Entry> &entries, QString *reason,
              QStringList *skipped = nullptr) const;
    // True for the file names the scan looks at.
    bool isCandidate(const QString &fileName) const;

private:
    bool scanRoot(const QString &root, Report &report);
    // The Vault's snapshots and receipts.
    bool scanSnapshots(Report &report);
    bool scanRecords(const Vault &source, const QList<SnapshotRecord> &records, const QString &dir, const QString &kind,
                     Report &report);
    const data::DataCategory *categoryForKey(const QString &key) const;
    bool readUserDataFile(const QString &path, const QByteArray &bytes, LibraryIndex::Entry &entry, QString *reason) const;
    bool readPackage(const QString &path, QList<LibraryIndex::Entry> &entries, QString *reason, QStringList *skipped) const;

    LibraryIndex &index;
    QList<data::DataCategory *> categories;
    QString history;
    QString vault;
    QString error;
};

}
