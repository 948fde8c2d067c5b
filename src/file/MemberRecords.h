// The member records of a grouped file (Registration Bank, Phrase Set): one per member area.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::file {

class AbstractFile;

class MemberRecords
{
public:
    // One record: member tag, format version, CRC-32 of the data, data length, data, end tag.
    struct Member
    {
        qint32 version = 0;
        QByteArray data;
        QByteArray record; // the whole record as it lies in the file
    };

    static constexpr int overhead = 20; // tag, version, CRC, length, end tag

    static QByteArray build(const QByteArray &memberTag, qint32 version, const QByteArray &memberData,
                            const QByteArray &endTag = QByteArrayLiteral("EODA"));

    // Splits a grouped payload into its records. Fails (false) unless the payload is a sequence of
    // exactly `count` well-formed records (count <= 0: one or more) whose versions lie between 0 and
    // maxVersion, that fills the payload exactly. `members` may be null.
    static bool split(const QByteArray &payload, const QByteArray &memberTag, qint32 maxVersion, int count,
                      QList<Member> *members, const QByteArray &endTag = QByteArrayLiteral("EODA"));

    // Registration Bank and Phrase Set: one area of these is a group of member areas.
    static bool isGroupCategory(const data::DataCategory *category);
    // Members per file of a group category on the current keyboard (registrations per bank,
    // phrases per set); 0 when unknown.
    static int groupSize(const data::DataCategory *group);
    // The member category of a group category (Registration for Registration Bank).
    static const data::DataCategory *memberCategory(const data::DataCategory *group);
    // The group category whose members are areas of category `memberNumber` (Registration Bank for
    // Registration); null when there is none.
    static const data::DataCategory *groupCategory(int memberNumber);
    // Checks a grouped payload against the current keyboard (its group size and member format
    // version); returns a FileResult.
    static int check(const data::DataCategory *group, const QByteArray &payload, QList<Member> *members = nullptr);
    // The record for one member area received from the keyboard, with the member category's format
    // version on the current keyboard.
    static QByteArray recordFor(const data::DataCategory *group, const QByteArray &memberData);
    // A member as a file of the member category: the group file's 16-byte model field, then the record.
    static QByteArray memberFile(const QString &modelField, const Member &member);
    // The members of a loaded group file (Registration Bank, Phrase Set); empty for other files.
    static QList<Member> membersOf(const AbstractFile *file);
};

}
