/*
 * Keeps the library index in an SQLite database through a Qt SQL connection named for each
 * instance, so every method reaches the same database by that name. open() adds the connection,
 * checks integrity and schema version, and creates the tables, partial indexes, trigram text index
 * and triggers; a file found unsound is deleted and made anew once. A scan writes inside one
 * transaction through begin(), files(), putFile(), removeFile() and commit(); putFile() replaces a
 * file's entries and records when each content hash was first and last seen. search(),
 * duplicates(), placesOf() and snapshotAreas() read entries joined with those content times, and
 * set `error` when a query fails.
 */
#include "LibraryIndex.h"

#include "app/Settings.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace qel::vkpr::file {

namespace {

// Raised whenever the tables change shape; an index of another version is rebuilt from the files.
const QString kSchemaVersion = QStringLiteral("2");

// Column order that entryAt() reads by position, 0 to 9; a query using it must call entries e and
// join contents as c.
const char *const kEntryColumns =
    "e.place, e.file, e.kind, e.hash, e.category, e.model, e.name, e.size, c.first_seen, c.last_seen";

QString haystack(const LibraryIndex::Entry &entry)
{
    // Lowercased so that search() can match a lowered needle. The newline keeps a match from
    // spanning two fields: name "ab" and category "CD" give "ab\ncd", which "abcd" does not match.
    return QStringList{entry.name, entry.category, entry.model, entry.place}.join(QLatin1Char('\n')).toLower();
}

// SQLite takes a null QString as NULL; every text column here is NOT NULL.
QString text(const QString &value)
{
    // Mapping null to empty keeps inserts from failing the NOT NULL constraints.
    return value.isNull() ? QStringLiteral("") : value;
}

// SQLite's own codes for a file that is not a sound database; anything else (busy, locked, no
// access) says nothing about the file's content.
bool isDamage(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // Qt gives the driver's native code as a string, so it is compared as text.
    return code == QLatin1String("11") || code == QLatin1String("26");
}

QString tr(const char *text)
{
    // Uses the class's context, so these strings translate as LibraryIndex::tr() would.
    return QCoreApplication::translate("qel::vkpr::file::LibraryIndex", text);
}

}

QString LibraryIndex::defaultPath()
{
    return QDir(etc::Settings::instance()->mainDataDirectory).filePath(QStringLiteral("Vault/library.sqlite"));
}

QStringList LibraryIndex::defaultRoots()
{
    // cleanPath() drops a trailing separator, which files() needs: a root of "/data/" would look
    // for paths under "/data//".
    return {QDir::cleanPath(etc::Settings::instance()->mainDataDirectory)};
}

QSqlDatabase LibraryIndex::database() const
{
    // With false, only the connection open() added is looked up; this call does not open it.
    return QSqlDatabase::database(connectionName, false);
}

LibraryIndex::LibraryIndex()
{
    static QAtomicInt next;
    // A process-wide counter gives each instance its own name, "vk-library-0", then "vk-library-1"
    // and so on; addDatabase() under a name already taken would replace another index's
    // connection.
    connectionName = QStringLiteral("vk-library-%1").arg(next.fetchAndAddRelaxed(1));
}

LibraryIndex::~LibraryIndex()
{
    close();
}

void LibraryIndex::close()
{
    // close() before any open(), or called twice, does nothing.
    if (!QSqlDatabase::contains(connectionName))
        return;
    QSqlDatabase::database(connectionName, false).close();
    // The handle from database() is a temporary that is already gone here, so removeDatabase()
    // finds no copy of the connection still in use.
    QSqlDatabase::removeDatabase(connectionName);
}

bool LibraryIndex::open(const QString &path, QString *note)
{
    // A second open() drops the current connection before the same name is added again.
    close();
    databasePath = path;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        error = tr("the SQLite driver of Qt is missing (Debian package libqt5sql5-sqlite)");
        return false;
    }
    // Creates missing folders such as Vault in a fresh data folder, since SQLite creates the file
    // but not its folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // At most two tries: a first try that finds the file unsound deletes it and tries a new file
    // once; any other failure, or a second failure, returns false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString reason;
        damaged = false;
        {
            // The enclosing block ends `db` before close() runs, so no handle to the connection is
            // still alive when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            db.setDatabaseName(path);
            // Each step runs only if the one before succeeded. A failed createSchema() leaves
            // `damaged` false, so that file is reported, never removed.
            if (db.open() && checkIntegrity() && createSchema())
                return true;
            if (!db.isOpen())
                damaged = isDamage(db.lastError());
            // A check's own message wins over the driver's last error, which may say nothing about
            // that check.
            reason = error.isEmpty() ? db.lastError().text() : error;
        }
        close();
        // Busy, locked, unreadable: the file may be sound, and another program may be using it.
        if (!damaged || attempt == 1) {
            error = tr("cannot open the library index %1: %2").arg(path, reason);
            return false;
        }
        // The index only caches what the files hold: a damaged one is dropped and built again.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(path + suffix);
        if (note)
            *note = tr("The library index was damaged (%1) and is rebuilt from the files.").arg(reason);
        // Cleared so that a second failure reports its own reason and not the first one.
        error.clear();
    }
    return false;
}

bool LibraryIndex::checkIntegrity()
{
    QSqlQuery query(database());
    // integrity_check answers with a single row "ok" when it finds nothing; otherwise the first
    // row describes a problem and becomes the error.
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next()) {
        error = query.lastError().text();
        damaged = isDamage(query.lastError());
        return false;
    }
    if (query.value(0).toString() != QLatin1String("ok")) {
        error = query.value(0).toString();
        damaged = true;
        return false;
    }
    query.finish();
    // A file of ours from another version, or someone else's database at this path.
    if (database().tables().contains(QStringLiteral("meta"))) {
        // With a meta table, only kSchemaVersion passes; a file with no tables at all is new and
        // passes; other tables mean a foreign database. Each failure sets `damaged`, so open()
        // deletes the file and builds it again.
        if (!query.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema'")) || !query.next()
            || query.value(0).toString() != kSchemaVersion) {
            error = tr("an index of another version");
            damaged = true;
            return false;
        }
    } else if (!database().tables().isEmpty()) {
        error = tr("not a library index");
        damaged = true;
        return false;
    }
    return true;
}

bool LibraryIndex::createSchema()
{
    QSqlQuery query(database());
    // Every statement is written to be repeatable, so the whole list runs on each open, for a new
    // file and an existing one alike. WAL lets reads go on while a scan writes. entries_text
    // stores only the trigram index of entries; the two triggers keep it in step, and the code
    // here changes entries only by insert and delete. An external-content delete needs the old
    // haystack to find the trigrams to drop.
    const char *const statements[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS files(path TEXT PRIMARY KEY, size INTEGER NOT NULL, modified INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS entries(place TEXT PRIMARY KEY, file TEXT NOT NULL, kind TEXT NOT NULL,"
        " hash TEXT NOT NULL, category TEXT NOT NULL, model TEXT NOT NULL, name TEXT NOT NULL,"
        " size INTEGER NOT NULL, haystack TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS entries_file ON entries(file)",
        "CREATE INDEX IF NOT EXISTS entries_hash ON entries(hash)",
        "CREATE INDEX IF NOT EXISTS entries_name ON entries(name COLLATE NOCASE)",
        // Whether a content has a copy outside the Vault, without visiting its snapshot places.
        "CREATE INDEX IF NOT EXISTS entries_copies ON entries(hash) WHERE kind <> 'snapshot'",
        "CREATE INDEX IF NOT EXISTS entries_snapshots ON entries(model, category) WHERE kind = 'snapshot'",
        "CREATE INDEX IF NOT EXISTS entries_receipts ON entries(model, category) WHERE kind = 'received'",
        "CREATE INDEX IF NOT EXISTS entries_sent ON entries(model, category) WHERE kind = 'sent'",
        // Substring search by trigrams: a keystroke looks up a few index pages, not every entry.
        "CREATE VIRTUAL TABLE IF NOT EXISTS entries_text USING fts5(haystack, content='entries',"
        " content_rowid='rowid', tokenize='trigram')",
        "CREATE TRIGGER IF NOT EXISTS entries_added AFTER INSERT ON entries BEGIN"
        " INSERT INTO entries_text(rowid, haystack) VALUES (new.rowid, new.haystack); END",
        "CREATE TRIGGER IF NOT EXISTS entries_removed AFTER DELETE ON entries BEGIN"
        " INSERT INTO entries_text(entries_text, rowid, haystack) VALUES ('delete', old.rowid, old.haystack); END",
        "CREATE TABLE IF NOT EXISTS contents(hash TEXT PRIMARY KEY, first_seen INTEGER NOT NULL,"
        " last_seen INTEGER NOT NULL)",
    };
    for (const char *statement : statements) {
        // Stops at the first failing statement; the ones before it stay applied and are skipped by
        // IF NOT EXISTS on the next open.
        if (!query.exec(QString::fromLatin1(statement))) {
            error = query.lastError().text();
            return false;
        }
    }
    // Written once: an insert would wait for a scan that holds the write lock, even with nothing to add.
    if (query.exec(QStringLiteral("SELECT 1 FROM meta WHERE key = 'schema'")) && query.next())
        return true;
    query.finish();
    // If the row exists by now, OR IGNORE leaves it as it is and the insert still succeeds.
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO meta(key, value) VALUES ('schema', ?)"));
    query.addBindValue(kSchemaVersion);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

bool LibraryIndex::begin()
{
    if (database().transaction())
        return true;
    error = database().lastError().text();
    return false;
}

bool LibraryIndex::commit()
{
    QSqlDatabase db = database();
    if (db.commit())
        return true;
    error = db.lastError().text();
    // Rolled back so that the connection is not left inside the failed transaction and a later
    // begin() can start anew.
    db.rollback();
    return false;
}

void LibraryIndex::rollback()
{
    database().rollback();
}

QHash<QString, LibraryIndex::FileState> LibraryIndex::files(const QString &root) const
{
    QHash<QString, FileState> found;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // Every path below root: "root/" <= path < "root0" ('0' follows '/'), which the key's index serves.
    query.prepare(QStringLiteral("SELECT path, size, modified FROM files WHERE path = ? OR (path > ? AND path < ?)"));
    query.addBindValue(root);
    query.addBindValue(root + QLatin1Char('/'));
    query.addBindValue(root + QLatin1Char('0'));
    if (!query.exec()) {
        error = query.lastError().text();
        // On failure the result is empty, as for a root with no known files; only errorString()
        // tells them apart.
        return found;
    }
    while (query.next())
        found.insert(query.value(0).toString(), FileState{query.value(1).toLongLong(), query.value(2).toLongLong()});
    return found;
}

bool LibraryIndex::putFile(const QString &file, const FileState &state, const QList<Entry> &entries,
                           const QDateTime &now)
{
    // Removing first makes this a replacement: entries that a changed file no longer holds do not
    // survive.
    if (!removeFile(file))
        return false;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("INSERT INTO files(path, size, modified) VALUES (?, ?, ?)"));
    query.addBindValue(file);
    query.addBindValue(state.size);
    query.addBindValue(state.modified);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    QSqlQuery insert(database()), seen(database());
    // Places are unique within a file, whose old entries are gone by now; a repeat is dropped.
    insert.prepare(QStringLiteral("INSERT OR IGNORE INTO entries(place, file, kind, hash, category, model, name, size, haystack)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The upsert keeps first_seen from the first put of a hash and moves last_seen to `now`.
    // removeFile() leaves contents alone, so first_seen survives a file being removed and scanned
    // again.
    seen.prepare(QStringLiteral("INSERT INTO contents(hash, first_seen, last_seen) VALUES (?, ?, ?)"
                                " ON CONFLICT(hash) DO UPDATE SET last_seen = excluded.last_seen"));
    // Stored as ms since the epoch; entryAt() reads them back as UTC.
    const qint64 when = now.toMSecsSinceEpoch();
    for (const Entry &entry : entries) {
        insert.addBindValue(text(entry.place));
        insert.addBindValue(text(file));
        insert.addBindValue(text(entry.kind));
        insert.addBindValue(text(entry.hash));
        insert.addBindValue(text(entry.category));
        insert.addBindValue(text(entry.model));
        insert.addBindValue(text(entry.name));
        insert.addBindValue(entry.size);
        insert.addBindValue(haystack(entry));
        seen.addBindValue(entry.hash);
        seen.addBindValue(when);
        seen.addBindValue(when);
        // A failure returns at once; the rows written so far are left to the caller's commit or
        // rollback.
        if (!insert.exec() || !seen.exec()) {
            error = insert.lastError().isValid() ? insert.lastError().text() : seen.lastError().text();
            return false;
        }
    }
    return true;
}

bool LibraryIndex::removeFile(const QString &file)
{
    QSqlQuery query(database());
    for (const QString &statement : {QStringLiteral("DELETE FROM entries WHERE file = ?"),
                                     QStringLiteral("DELETE FROM files WHERE path = ?")}) {
        query.prepare(statement);
        query.addBindValue(file);
        if (!query.exec()) {
            error = query.lastError().text();
            return false;
        }
    }
    return true;
}

LibraryIndex::Entry LibraryIndex::entryAt(const QSqlQuery &query)
{
    Entry entry;
    // Indexes follow the order of kEntryColumns.
    entry.place = query.value(0).toString();
    entry.file = query.value(1).toString();
    entry.kind = query.value(2).toString();
    entry.hash = query.value(3).toString();
    entry.category = query.value(4).toString();
    entry.model = query.value(5).toString();
    entry.name = query.value(6).toString();
    entry.size = query.value(7).toLongLong();
    entry.firstSeen = QDateTime::fromMSecsSinceEpoch(query.value(8).toLongLong(), Qt::UTC);
    entry.lastSeen = QDateTime::fromMSecsSinceEpoch(query.value(9).toLongLong(), Qt::UTC);
    return entry;
}

QList<LibraryIndex::Entry> LibraryIndex::entries(QSqlQuery &query) const
{
    QList<Entry> found;
    // Runs a query that is already prepared and bound; a failure gives an empty list and sets
    // `error`, which is mutable so that const readers can set it.
    if (!query.exec()) {
        error = query.lastError().text();
        return found;
    }
    while (query.next())
        found << entryAt(query);
    return found;
}

QList<LibraryIndex::Entry> LibraryIndex::search(const QString &text, const QString &category, int limit) const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    const QString needle = text.toLower();
    // Three characters or more go through the trigram index; shorter ones match so many entries that
    // a plain walk finds `limit` of them soon. Only what is returned is sorted: ordering every match
    // of a common word in SQL would cost more than the search.
    const bool indexed = needle.size() >= 3;
    // An inner join: an entry shows only with its contents row, which putFile() writes together
    // with it.
    QString sql = QStringLiteral("SELECT %1 FROM entries e JOIN contents c ON c.hash = e.hash WHERE ")
                      .arg(QLatin1String(kEntryColumns));
    // Example: "ab" scans every lowered haystack with instr(); "abc" looks up the trigram index.
    sql += indexed ? QStringLiteral("e.rowid IN (SELECT rowid FROM entries_text WHERE entries_text MATCH ?)")
                   : QStringLiteral("instr(e.haystack, ?) > 0");
    if (!category.isEmpty())
        sql += QStringLiteral(" AND e.category = ?");
    sql += QStringLiteral(" LIMIT ?");
    query.prepare(sql);
    // One phrase: the text is matched as it stands, whatever operators of the query syntax it holds.
    query.addBindValue(indexed ? QStringLiteral("\"%1\"").arg(QString(needle).replace(QLatin1Char('"'), QStringLiteral("\"\""))) : needle);
    if (!category.isEmpty())
        query.addBindValue(category);
    // LIMIT applies before the sort, so when more match, SQLite decides which ones come back.
    query.addBindValue(limit);
    QList<Entry> found = entries(query);
    // Sorts by name regardless of case, with ties broken by place.
    std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
        const int byName = a.name.compare(b.name, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.place < b.place;
    });
    return found;
}

LibraryIndex::Duplicates LibraryIndex::duplicates() const
{
    Duplicates found;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // Keeps hashes held in two or more places; ordering by hash keeps each hash's rows together.
    query.prepare(QStringLiteral("SELECT %1 FROM entries e JOIN contents c ON c.hash = e.hash WHERE e.hash IN"
                                 " (SELECT hash FROM entries GROUP BY hash HAVING COUNT(*) > 1)"
                                 " ORDER BY e.hash, e.place").arg(QLatin1String(kEntryColumns)));
    for (const Entry &entry : entries(query)) {
        // A new group starts whenever the hash changes, which relies on the ORDER BY above.
        if (found.sameContent.isEmpty() || found.sameContent.last().first().hash != entry.hash)
            found.sameContent.append(QList<Entry>());
        found.sameContent.last() << entry;
    }
    // Groups category and lowercased name when they hold two or more different contents: "Piano"
    // and "piano" of one category with different hashes form one group listing every place of
    // both, while places sharing one hash and name form none.
    query.prepare(QStringLiteral("SELECT %1 FROM entries e JOIN contents c ON c.hash = e.hash WHERE (e.category, lower(e.name)) IN"
                                 " (SELECT category, lower(name) FROM entries GROUP BY category, lower(name)"
                                 "  HAVING COUNT(DISTINCT hash) > 1)"
                                 " ORDER BY e.category, lower(e.name), e.hash, e.place").arg(QLatin1String(kEntryColumns)));
    for (const Entry &entry : entries(query)) {
        // Compared without regard to case, as the SQL grouped them, and in the SQL's order.
        if (found.sameName.isEmpty() || found.sameName.last().first().category != entry.category
            || found.sameName.last().first().name.toLower() != entry.name.toLower())
            found.sameName.append(QList<Entry>());
        found.sameName.last() << entry;
    }
    return found;
}

QList<LibraryIndex::Entry> LibraryIndex::placesOf(const QString &hash) const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM entries e JOIN contents c ON c.hash = e.hash WHERE e.hash = ? ORDER BY e.place")
                      .arg(QLatin1String(kEntryColumns)));
    query.addBindValue(hash);
    return entries(query);
}

QList<LibraryIndex::SnapshotArea> LibraryIndex::snapshotAreas(const QStringList &models, const QString &category) const
{
    QList<SnapshotArea> found;
    if (models.isEmpty())
        return found;
    QStringList marks;
    // One placeholder per model, e.g. "?,?" for two, because a list cannot be bound to a single
    // placeholder.
    for (int i = 0; i < models.size(); ++i)
        marks << QStringLiteral("?");
    // Only what the marks need: a refresh reads every snapshot area and receipt of the model in the
    // category, oldest kind first. The kinds are written out so that SQLite takes the partial indexes.
    for (const char *kind : {"snapshot", "received", "sent"}) {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        // The kind goes into the SQL text only from the fixed list above; models and category are
        // bound. onComputer is true when any entry with the same hash has a kind outside the three
        // Vault kinds.
        query.prepare(QStringLiteral("SELECT e.place, e.name, EXISTS(SELECT 1 FROM entries o WHERE o.hash = e.hash"
                                     " AND o.kind <> 'snapshot' AND o.kind <> 'received' AND o.kind <> 'sent')"
                                     " FROM entries e WHERE e.kind = '%1' AND e.model IN (%2) AND e.category = ?")
                          .arg(QLatin1String(kind), marks.join(QLatin1Char(','))));
        for (const QString &model : models)
            query.addBindValue(text(model));
        query.addBindValue(text(category));
        if (!query.exec()) {
            error = query.lastError().text();
            // A failure returns what the earlier kinds found.
            return found;
        }
        while (query.next())
            found << SnapshotArea{query.value(0).toString(), query.value(1).toString(), query.value(2).toBool()};
    }
    return found;
}

int LibraryIndex::entryCount() const
{
    QSqlQuery query(database());
    // Zero both for an empty index and for a failed query.
    if (query.exec(QStringLiteral("SELECT COUNT(*) FROM entries")) && query.next())
        return query.value(0).toInt();
    return 0;
}

}
