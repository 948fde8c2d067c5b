// A set of phrases: one member record per phrase area.
#include "file/PhraseSetDataFile.h"

#include "data/PhraseSetDataCategory.h"

namespace qel::vkpr::file {

PhraseSetDataFile::PhraseSetDataFile()
{
    PhraseSetDataFile::clear();
}

QString PhraseSetDataFile::expectedTag() const
{
    return QStringLiteral("PHSH");
}

int PhraseSetDataFile::categoryNumber() const
{
    // The same number as PhraseDataFile; the "PHSH" tag and the category object are what tell the
    // two apart.
    return 35;
}

const data::DataCategory *PhraseSetDataFile::category() const
{
    return data::PhraseSetDataCategory::instance();
}

int PhraseSetDataFile::convertForTarget(const QVariant &version)
{
    return raiseRequiredVersion(version);
}

QList<MemberRecords::Member> PhraseSetDataFile::members() const
{
    return MemberRecords::membersOf(this);
}

QByteArray PhraseSetDataFile::memberFileBytes(int index) const
{
    const QList<MemberRecords::Member> all = members();
    // An index outside the member list gives empty bytes rather than an error. The list is rebuilt
    // on every call, so a loop over all members rebuilds it each time.
    if (index < 0 || index >= all.size())
        return QByteArray();
    // Each member file is built from this file's model together with that member's record.
    return MemberRecords::memberFile(model, all.at(index));
}

int PhraseSetDataFile::checkPayload(const QByteArray &payload) const
{
    return MemberRecords::check(category(), payload);
}

bool PhraseSetDataFile::hasShortHeader() const
{
    return true;
}

}
