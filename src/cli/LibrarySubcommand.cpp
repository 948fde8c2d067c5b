// library scan [DIR…] | search TEXT [--category C] | dupes: the index of every user data file the
// user holds, by content.
#include "cli/CliContext.h"
#include "cli/CliError.h"
#include "cli/CliSubcommand.h"
#include "data/DataCategory.h"
#include "file/HistoryFolder.h"
#include "file/LibraryIndex.h"
#include "file/LibraryScanner.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

namespace qel::vkpr::cli {

namespace {

// Helpers in this unnamed namespace belong to no class, so their text is translated under the
// subcommand's fully qualified name; the class's own strings go through this function too and
// share that one context.
QString tr(const char *text)
{
    return QCoreApplication::translate("qel::vkpr::cli::LibrarySubcommand", text);
}

// One index entry as a JSON object. The category goes out by its typed name, the same as in the
// text rows, and both timestamps are written as ISO 8601 text.
QJsonObject toJson(const file::LibraryIndex::Entry &entry)
{
    return QJsonObject{{QStringLiteral("name"), entry.name},
                       {QStringLiteral("category"), CliContext::typedName(entry.category)},
                       {QStringLiteral("model"), entry.model},
                       {QStringLiteral("bytes"), entry.size},
                       {QStringLiteral("sha256"), entry.hash},
                       {QStringLiteral("kind"), entry.kind},
                       {QStringLiteral("place"), entry.place},
                       {QStringLiteral("firstSeen"), entry.firstSeen.toString(Qt::ISODate)},
                       {QStringLiteral("lastSeen"), entry.lastSeen.toString(Qt::ISODate)}};
}

// One text line per entry. A negative field width left-aligns and pads with spaces: the name fills
// 16 characters, the category 18 and the model 10. The positive width of 8 right-aligns the size.
// A longer value is never cut, so it pushes the later columns to the right. For example, name
// "Piano" becomes "Piano" followed by 11 spaces before the category starts.
QString row(const file::LibraryIndex::Entry &entry)
{
    return QStringLiteral("%1 %2 %3 %4 %5\n")
        .arg(entry.name, -16)
        .arg(CliContext::typedName(entry.category), -18)
        .arg(entry.model, -10)
        .arg(entry.size, 8)
        .arg(entry.place);
}

// Each heading is padded to its column's width plus one separating space. "BYTES" ends where a
// size right-aligned in 8 characters ends, so the heading sits flush over the numbers that row()
// prints.
const QString kHeader = QStringLiteral("NAME             CATEGORY           MODEL         BYTES PLACE\n");

}

class LibrarySubcommand : public CliSubcommand
{
public:
    QString name() const override { return QStringLiteral("library"); }
    QString arguments() const override { return QStringLiteral("scan [DIR...] | search TEXT | dupes"); }
    QString summary() const override
    {
        return tr("the index of every user data file held here (data folder, History, packages, snapshots): "
                  "scan it, search it by name, category, model or place, list duplicates");
    }
    // The --category value is read only by `library search`; scan and dupes ignore it.
    QList<QCommandLineOption> options() const override
    {
        return {{QStringLiteral("category"), tr("library search: only entries of this category."), QStringLiteral("CATEGORY")}};
    }

    // The index is opened before the action is checked. A wrong action therefore still needs a
    // readable index, and a failed open is reported ahead of the usage error.
    void run(CliContext &context, const QStringList &args) override
    {
        const QString action = args.value(0);
        file::LibraryIndex index;
        QString note;
        const QString path = file::LibraryIndex::defaultPath();
        // Opening can succeed and still leave a note. The note goes to stderr, apart from the
        // output that context.print gives.
        if (!index.open(path, &note))
            throw CliError(index.errorString());
        if (!note.isEmpty())
            QTextStream(stderr) << note << '\n';

        if (action == QLatin1String("scan")) {
            scan(context, index, args.mid(1));
        } else if (action == QLatin1String("search") && args.size() == 2) {
            QString category;
            // Without --category the filter stays an empty string. With it, the given name is
            // resolved and passed on as the category's upper name.
            if (context.parser().isSet(QStringLiteral("category")))
                category = CliContext::categoryNamed(context.parser().value(QStringLiteral("category")))->upperName();
            search(context, index, args.at(1), category);
        } else if (action == QLatin1String("dupes") && args.size() == 1) {
            dupes(context, index);
        } else {
            throw CliError(tr("usage: library scan [DIR...] | library search TEXT [--category C] | library dupes"),
                           CliError::Usage);
        }
    }

private:
    // Takes the roots by value so the defaults can be filled in when the user named no directory.
    static void scan(CliContext &context, file::LibraryIndex &index, QStringList roots)
    {
        if (roots.isEmpty())
            roots << file::LibraryIndex::defaultRoots();
        file::LibraryScanner scanner(index, file::HistoryFolder::defaultRoot());
        file::LibraryScanner::Report report;
        // A scan that fails as a whole throws; single files that could not be handled come back in
        // report.skipped instead.
        if (!scanner.scan(roots, &report))
            throw CliError(scanner.errorString());
        // For example: "12 files and snapshots (3 read, 1 gone) in /a, /b; 40 entries in the
        // library". The roots shown are the ones actually scanned, defaults included.
        QString text = tr("%1 files and snapshots (%2 read, %3 gone) in %4; %5 entries in the library\n")
                           .arg(report.filesSeen)
                           .arg(report.filesRead)
                           .arg(report.filesRemoved)
                           .arg(roots.join(QStringLiteral(", ")))
                           .arg(index.entryCount());
        // Each skipped path gets its own line after the summary, and the same list goes into the
        // JSON form.
        for (const QString &skipped : report.skipped)
            text += tr("skipped %1\n").arg(skipped);
        context.print(text, QJsonObject{{QStringLiteral("files"), report.filesSeen},
                                        {QStringLiteral("read"), report.filesRead},
                                        {QStringLiteral("gone"), report.filesRemoved},
                                        {QStringLiteral("entries"), index.entryCount()},
                                        {QStringLiteral("skipped"), QJsonArray::fromStringList(report.skipped)}});
    }

    static void search(CliContext &context, const file::LibraryIndex &index, const QString &text, const QString &category)
    {
        const QList<file::LibraryIndex::Entry> found = index.search(text, category);
        // With no match the text is a single message without a trailing newline, and the JSON is
        // an empty array. Otherwise the header leads and every row ends in a newline.
        QString out = found.isEmpty() ? tr("nothing in the library matches \"%1\"").arg(text) : kHeader;
        QJsonArray json;
        for (const file::LibraryIndex::Entry &entry : found) {
            out += row(entry);
            json.append(toJson(entry));
        }
        context.print(out, json);
    }

    // Reports two kinds of group: the same bytes in several places, and the same name and category
    // with different bytes. In JSON each kind is an array of groups, and each group is an array of
    // entries.
    static void dupes(CliContext &context, const file::LibraryIndex &index)
    {
        const file::LibraryIndex::Duplicates found = index.duplicates();
        QString out;
        QJsonArray sameContent, sameName;
        for (const QList<file::LibraryIndex::Entry> &group : found.sameContent) {
            // The shared hash is shown once per group, cut to its first 12 characters.
            // group.first() needs every group from duplicates() to hold at least one entry.
            out += tr("same content (%1 places, sha256 %2):\n").arg(group.size()).arg(group.first().hash.left(12));
            QJsonArray places;
            for (const file::LibraryIndex::Entry &entry : group) {
                out += QStringLiteral("  ") + row(entry);
                places.append(toJson(entry));
            }
            sameContent.append(places);
        }
        for (const QList<file::LibraryIndex::Entry> &group : found.sameName) {
            out += tr("same name, different content (\"%1\", %2):\n").arg(group.first().name, CliContext::typedName(group.first().category));
            QJsonArray places;
            for (const file::LibraryIndex::Entry &entry : group) {
                // The contents differ within a same-name group, so each row carries its own
                // 12-character hash prefix.
                out += QStringLiteral("  %1 ").arg(entry.hash.left(12)) + row(entry);
                places.append(toJson(entry));
            }
            sameName.append(places);
        }
        // The text is empty only when both kinds of group are empty.
        if (out.isEmpty())
            out = tr("no duplicates in the library");
        context.print(out, QJsonObject{{QStringLiteral("sameContent"), sameContent}, {QStringLiteral("sameName"), sameName}});
    }
};

}

VK_CLI_SUBCOMMAND(qel::vkpr::cli::LibrarySubcommand)
