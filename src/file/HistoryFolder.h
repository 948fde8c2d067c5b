// The History folder: what the keyboard held before a send replaced it or a delete erased it, kept
// as ordinary user data files, one folder per category, and bounded in size (oldest go first).
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::file {

class HistoryFolder
{
public:
    static constexpr qint64 defaultLimitBytes = 200LL * 1000 * 1000;

    struct Entry
    {
        QString path;
        QDateTime when;  // when it was kept (local time, to the second)
        int areaNumber = 0;
        QString dataName;
        qint64 size = 0;
    };
    struct Kept
    {
        int result = 0;  // a FileResult code
        QString path;    // empty when nothing was written
    };

    // Off: nothing is kept.
    HistoryFolder() = default;
    HistoryFolder(const QString &root, qint64 limitBytes);

    // The History folder inside the data folder of the settings.
    static QString defaultRoot();
    // That folder with the size bound of the settings; off unless `on`.
    static HistoryFolder fromSettings(bool on);

    bool isOn() const { return !root.isEmpty(); }
    QString rootPath() const { return root; }
    qint64 limitBytes() const { return limit; }
    // Where the files of `category` go: root/<category display name>.
    QString categoryPath(const data::DataCategory *category) const;

    // "<yyyy-MM-dd HHmmss> <area number> <data name><ext>"; the data name comes from the keyboard,
    // so the whole name is made one safe file name.
    static QString fileName(const data::DataCategory *category, const QDateTime &when, int areaNumber,
                            const QString &dataName);
    // Reads back what fileName() wrote (a " (2)" before the extension allowed); false for other names.
    static bool parseFileName(const QString &fileName, Entry *entry);

    // Writes `received` (an area's data as the keyboard sends it; a group's member records) as a user
    // data file of `category` through the atomic save, never over another file, then trims the folder.
    Kept keep(const data::DataCategory *category, int areaNumber, const QString &dataName, const QByteArray &received,
              const QDateTime &when = QDateTime::currentDateTime()) const;

    // The kept files of `category`, newest first.
    QList<Entry> entries(const data::DataCategory *category) const;

    // Removes the oldest kept files (to the desktop trash where there is one) until the folder holds
    // at most limitBytes; `spared` is never removed. Returns the paths removed.
    QStringList trim(const QString &spared = QString()) const;

private:
    QString root;
    qint64 limit = defaultLimitBytes;
};

}
