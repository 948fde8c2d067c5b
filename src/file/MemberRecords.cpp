// The member records of a grouped file (Registration Bank, Phrase Set): one per member area.
#include "file/MemberRecords.h"

#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
#include "file/CommonFormatFile.h"
#include "file/FileBytes.h"
#include "file/FileResult.h"

namespace qel::vkpr::file {

// With 4-byte tags, as the field offsets in split expect, the layout is: tag, LE32 version, LE32
// CRC-32 of the data, LE32 data length, data, end tag. 100 bytes of data make a 120-byte record,
// which is `overhead` plus the data size.
QByteArray MemberRecords::build(const QByteArray &memberTag, qint32 version, const QByteArray &memberData,
                                const QByteArray &endTag)
{
    QByteArray record;
    record.reserve(memberData.size() + overhead);
    record.append(memberTag);
    FileBytes::appendLE32(record, version);
    FileBytes::appendLEU32(record, FileBytes::crc32(memberData));
    FileBytes::appendLEU32(record, static_cast<quint32>(memberData.size()));
    record.append(memberData);
    record.append(endTag);
    return record;
}

// Walks the payload one record at a time. The version, CRC and length are read at fixed offsets 4,
// 8 and 12 from the record start, so the member tag must be 4 bytes long.
bool MemberRecords::split(const QByteArray &payload, const QByteArray &memberTag, qint32 maxVersion, int count,
                          QList<Member> *members, const QByteArray &endTag)
{
    QList<Member> found;
    qint64 pos = 0;
    const qint64 size = payload.size();
    while (pos < size) {
        // Stops as soon as more records are present than `count` allows, before parsing the extra
        // one.
        if (count > 0 && found.size() >= count)
            return false;
        Member member;
        quint32 crc = 0;
        quint32 length = 0;
        if (!FileBytes::hasAt(payload, pos, memberTag) || !FileBytes::readLE32(payload, pos + 4, member.version)
            || !FileBytes::readLEU32(payload, pos + 8, crc) || !FileBytes::readLEU32(payload, pos + 12, length))
            return false;
        const qint64 dataStart = pos + 16;
        // Compare in 64 bits: the length field is outside input and may be anything.
        if (qint64(length) > size - dataStart - endTag.size())
            return false;
        if (!FileBytes::hasAt(payload, dataStart + length, endTag))
            return false;
        if (member.version < 0 || member.version > maxVersion)
            return false;
        if (FileBytes::crc32(payload.constData() + dataStart, length) != crc)
            return false;
        // The bounds check above keeps dataStart + length within the payload size, so these values
        // fit in int.
        member.data = payload.mid(static_cast<int>(dataStart), static_cast<int>(length));
        const qint64 end = dataStart + length + endTag.size();
        member.record = payload.mid(static_cast<int>(pos), static_cast<int>(end - pos));
        found << member;
        // The next record must begin right after this end tag, so no gaps or padding are allowed
        // between records.
        pos = end;
    }
    // A group file always holds every member area of its group, empty ones included.
    if (found.isEmpty() || (count > 0 && found.size() != count))
        return false;
    if (members)
        *members = found;
    return true;
}

bool MemberRecords::isGroupCategory(const data::DataCategory *category)
{
    return category && (category == data::RegistrationBankDataCategory::instance()
                        || category == data::PhraseSetDataCategory::instance());
}

// Without a current profile this is 0, and split then accepts any positive number of records.
int MemberRecords::groupSize(const data::DataCategory *group)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!profile || !isGroupCategory(group))
        return 0;
    return group == data::RegistrationBankDataCategory::instance() ? profile->registrationsPerBank()
                                                                   : profile->phrasesPerSet();
}

const data::DataCategory *MemberRecords::memberCategory(const data::DataCategory *group)
{
    // The group category's number is used to look up the member category. groupCategory relies on
    // the same shared number in the other direction.
    return group ? data::DataCategory::categoryForNumber(group->number()) : nullptr;
}

// Only Registration Bank and Phrase Set are checked, so any other member number gives null.
const data::DataCategory *MemberRecords::groupCategory(int memberNumber)
{
    for (const data::DataCategory *group :
         {static_cast<const data::DataCategory *>(data::RegistrationBankDataCategory::instance()),
          static_cast<const data::DataCategory *>(data::PhraseSetDataCategory::instance())}) {
        if (group->number() == memberNumber)
            return group;
    }
    return nullptr;
}

int MemberRecords::check(const data::DataCategory *group, const QByteArray &payload, QList<Member> *members)
{
    if (!group)
        return FileResult::FormatError;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // Without a current profile the highest accepted version is 0, so only version-0 members pass.
    const qint32 maxVersion = profile ? profile->formatVersion(memberCategory(group)) : 0;
    const bool ok = split(payload, QByteArray(group->memberTag()), maxVersion, groupSize(group), members,
                          QByteArray(group->endTag()));
    return ok ? FileResult::Success : FileResult::FormatError;
}

// `group` is dereferenced without a null test, so callers must pass a group category.
QByteArray MemberRecords::recordFor(const data::DataCategory *group, const QByteArray &memberData)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    const qint32 version = profile ? profile->formatVersion(memberCategory(group)) : 0;
    return build(QByteArray(group->memberTag()), version, memberData, QByteArray(group->endTag()));
}

QByteArray MemberRecords::memberFile(const QString &modelField, const Member &member)
{
    // The model field is cut to 16 Latin-1 bytes and NUL padded, so "Ferro-B2" becomes 8
    // characters and 8 NULs, followed by the member's whole record.
    QByteArray file = modelField.toLatin1().left(16);
    file.append(QByteArray(16 - file.size(), '\0'));
    return file + member.record;
}

QList<MemberRecords::Member> MemberRecords::membersOf(const AbstractFile *file)
{
    const auto *common = dynamic_cast<const CommonFormatFile *>(file);
    QList<Member> found;
    // `found` stays empty unless check succeeds, because split assigns members only on success.
    if (common && isGroupCategory(common->category()))
        check(common->category(), common->data, &found);
    return found;
}

}
