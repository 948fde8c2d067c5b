// What dropping files on a keyboard area sends.
#include "file/SendPlan.h"
#include "file/MemberRecords.h"

#include "data/AreaRows.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/SongDataCategory.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/PhraseSetDataFile.h"
#include "file/RegistrationBankDataFile.h"
#include "file/SongDataFile.h"
#include "song/ConversionResult.h"
#include "song/SongConverter.h"

#include <QFileInfo>

namespace qel::vkpr::file {

namespace {

// Maps a conversion result to the FileResult reported for the file. A failed read and an oversized
// input keep codes of their own. Every other result, Success included, is reported as a format
// error, and callers pass only results other than Success.
int fileResultForConversion(int conversion)
{
    switch (conversion) {
    case song::ConversionResult::ReadFailed:
        return FileResult::CannotRead;
    case song::ConversionResult::TooLarge:
        return FileResult::TooLarge;
    default:
        return FileResult::FormatError;
    }
}

}

// Each path is placed by position: path i goes to row + i, and when `category` is null or `row` is
// negative every path is unplaced. Example: with 10 rows, row 8 and three paths, the first two go
// to rows 8 and 9. The third, at 10, is listed in `unplaced` by name only, without being read.
SendPlan SendPlan::build(const data::AreaRows &rows, const data::DataCategory *category, int row,
                         const QStringList &paths, const QString &targetModel)
{
    SendPlan plan;
    for (int i = 0; i < paths.size(); ++i) {
        if (!category || row < 0 || row + i >= rows.rowCount()) {
            plan.unplaced << QFileInfo(paths.at(i)).fileName();
            continue;
        }
        plan.addFile(rows, category, row + i, paths.at(i), targetModel);
    }
    return plan;
}

AbstractFile::Prepared SendPlan::prepareFile(const data::DataCategory *category, const QString &targetModel,
                                           const QString &path)
{
    // Only the Song category converts, and only paths whose kind SongConverter recognises;
    // everything else, native Song files included, takes the ordinary read and check.
    if (category != data::SongDataCategory::instance()
        || song::SongConverter::kindForPath(path) == song::SongConverter::Kind::None)
        return AbstractFile::prepareForSending(category, targetModel, path);
    const song::SongConverter::Output converted = song::SongConverter::convertFile(path);
    if (converted.result != song::ConversionResult::Success)
        return {nullptr, fileResultForConversion(converted.result)};
    // Wrapped as a Song file so that it meets the same checks as one; the keyboard gets the payload.
    return AbstractFile::prepareBytesForSending(category, targetModel, SongDataFile::wrapConverted(converted.song));
}

qint64 SendPlan::FileSend::bytes() const
{
    qint64 total = 0;
    for (const Part &part : parts)
        total += part.bytes.size();
    return total;
}

// Puts each file either in `sends` or in `problems`, never both: a send is appended only after
// every one of its parts has passed.
void SendPlan::addFile(const data::AreaRows &rows, const data::DataCategory *category, int row, const QString &path,
                       const QString &targetModel)
{
    FileSend send;
    send.row = row;
    send.fileName = QFileInfo(path).fileName();
    send.group = rows.isGroup();

    const AbstractFile::Prepared prepared = prepareFile(category, targetModel, path);
    // A Success without a file still counts as a problem, reported as a format error so that the
    // message always has a reason.
    if (prepared.result != FileResult::Success || !prepared.file) {
        problems << Problem{prepared.result != FileResult::Success ? prepared.result : int(FileResult::FormatError),
                            send.fileName};
        return;
    }

    if (send.group) {
        QList<QByteArray> entries;
        // A file of neither type yields no entries, which fails the size check below whenever the
        // group has members.
        if (auto *bank = dynamic_cast<RegistrationBankDataFile *>(prepared.file.data())) {
            for (int k = 0; k < bank->members().size(); ++k)
                entries << bank->memberFileBytes(k);
        } else if (auto *set = dynamic_cast<PhraseSetDataFile *>(prepared.file.data())) {
            for (int k = 0; k < set->members().size(); ++k)
                entries << set->memberFileBytes(k);
        }
        // A group file must fill its group exactly; anything else would spill into the next bank.
        if (entries.size() != rows.groupSize() || entries.contains(QByteArray())) {
            problems << Problem{FileResult::FormatError, send.fileName};
            return;
        }
        // Each entry is a member file of its own (the bank's 16-byte model field, then the record) and
        // is checked as one; the keyboard gets its payload.
        const data::DataCategory *member = MemberRecords::memberCategory(category);
        // Members take consecutive areas from the row's first member area: with first member area
        // 32 and four entries, the parts go to areas 32 to 35. One failing member drops the whole
        // file.
        for (int k = 0; k < entries.size(); ++k) {
            const AbstractFile::Prepared entry = AbstractFile::prepareBytesForSending(member, targetModel, entries.at(k));
            if (entry.result != FileResult::Success || !entry.file) {
                problems << Problem{entry.result != FileResult::Success ? entry.result : int(FileResult::FormatError),
                                    send.fileName};
                return;
            }
            send.parts << Part{rows.firstMemberArea(row) + k, entry.file->data};
        }
        sends << send;
        return;
    }

    // The keyboard refuses an empty transfer, and its failure would cancel the rest of the batch.
    if (prepared.file->data.isEmpty()) {
        problems << Problem{FileResult::FormatError, send.fileName};
        return;
    }
    // A single file is one part at its row's first member area.
    send.parts << Part{rows.firstMemberArea(row), prepared.file->data};
    sends << send;
}

}
