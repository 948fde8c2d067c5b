// How the keyboard pane's rows stand for a category's areas.
#include "data/AreaRows.h"

#include "data/KeyboardInfo.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/UserRecSongDataCategory.h"

#include <QtGlobal>

namespace qel::vkpr::data {

// Without a profile or a category, or when the profile lacks the category, the object keeps its
// defaults: no rows and not a group. Only registration banks and phrase sets become groups. Each
// group row covers `members` consecutive member areas, starting at the member category's first
// index.
AreaRows::AreaRows(const KeyboardInfo *profile, const DataCategory *shown)
    : category(shown)
{
    if (!profile || !shown || !profile->holds(shown))
        return;
    count = profile->areaCount(shown);
    firstIndex = profile->firstAreaIndex(shown);
    firstNumber = profile->firstAreaNumber(shown);
    const DataCategory *member = nullptr;
    if (shown == RegistrationBankDataCategory::instance()) {
        members = profile->registrationsPerBank();
        member = RegistrationDataCategory::instance();
    } else if (shown == PhraseSetDataCategory::instance()) {
        members = profile->phrasesPerSet();
        member = PhraseDataCategory::instance();
    }
    if (member) {
        group = true;
        // A group without members on this profile has nothing to list.
        if (members <= 0) {
            // Members is set back to 1 so that the division in rowOfArea can never divide by zero.
            count = 0;
            members = 1;
        }
        memberFirstIndex = profile->holds(member) ? profile->firstAreaIndex(member) : 0;
    }
}

int AreaRows::areaIndex(int row) const
{
    return firstIndex + row;
}

int AreaRows::areaNumber(int row) const
{
    return firstNumber + row;
}

// With memberFirstIndex 0 and 4 members, row 2 covers member areas 8 to 11.
int AreaRows::firstMemberArea(int row) const
{
    return group ? memberFirstIndex + row * members : areaIndex(row);
}

int AreaRows::lastMemberArea(int row) const
{
    return group ? firstMemberArea(row) + members - 1 : areaIndex(row);
}

int AreaRows::rowOfArea(int area) const
{
    const int row = group ? (area - memberFirstIndex) / members : area - firstIndex;
    // Integer division rounds toward zero, so without the area < memberFirstIndex check, an area
    // just below the first member (-1 with 4 members) would land on row 0.
    if ((group && area < memberFirstIndex) || row < 0 || row >= count)
        return -1;
    return row;
}

int AreaRows::rowForAnswer(int area) const
{
    const int row = rowOfArea(area);
    // Only a group's last member updates its row: with 4 members from 0, area 11 gives row 2,
    // while area 9 gives -1.
    if (row < 0 || (group && area != lastMemberArea(row)))
        return -1;
    return row;
}

QString AreaRows::fixedName(int row) const
{
    if (category == RegistrationBankDataCategory::instance())
        return QStringLiteral("Bank %1").arg(row + 1);
    if (category == PhraseSetDataCategory::instance())
        return QStringLiteral("Phrase Set %1").arg(row + 1);
    if (category == LessonRecSongDataCategory::instance())
        return QStringLiteral("Lesson R");
    // These rows are numbered by area index + 1, not by row + 1.
    if (category == UserRecSongDataCategory::instance())
        return QStringLiteral("MltRec %1").arg(areaIndex(row) + 1);
    return QString();
}

QString AreaRows::shownName(const QString &reported)
{
    constexpr int limit = 13;
    QString name;
    for (const QChar c : reported) {
        // The name stops at the first NUL, at the first character above 255, or after 13
        // characters, whichever comes first.
        if (c.unicode() == 0 || c.unicode() > 255 || name.size() == limit)
            break;
        name.append(c);
    }
    return name;
}

QString AreaRows::shownSize(qint64 bytes)
{
    return QString::number(bytes);
}

QPair<int, int> AreaRows::loadRange(int firstVisible, int lastVisible, int rowCount, int margin)
{
    if (rowCount <= 0)
        return {0, -1};
    // No visible row (an empty or hidden viewport): start from the top.
    if (firstVisible < 0)
        firstVisible = 0;
    if (lastVisible < firstVisible)
        lastVisible = firstVisible;
    // Visible rows 10 to 20 of 100 with margin 5 give 5 to 25. Visible rows 0 to 3 give 0 to 8.
    return {qBound(0, firstVisible - margin, rowCount - 1), qBound(0, lastVisible + margin, rowCount - 1)};
}

int AreaRows::usedPercent(qint64 used, qint64 total, qint64 overheadPerArea, int areaCount)
{
    // Negative overheads and area counts count as 0. Used 300 and total 1100, with 10 bytes of
    // overhead on each of 10 areas, gives 200 of 1000, which is 20. The result is capped at 99, so
    // 100 is never shown.
    const qint64 overhead = qMax<qint64>(0, overheadPerArea) * qMax(0, areaCount);
    used = qMax<qint64>(0, used - overhead);
    total -= overhead;
    if (total <= 0)
        return -1;
    int percent = int(qMin<qint64>(used * 100 / total, 100));
    if (percent == 0 && used > 0)
        percent = 1;
    return qMin(percent, 99);
}

}
