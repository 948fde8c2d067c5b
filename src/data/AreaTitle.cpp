// Names of keyboard data in messages and questions.
#include "data/AreaTitle.h"

#include "data/DataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"

#include <QCoreApplication>
#include <QStringList>

namespace qel::vkpr::data {

namespace {

// Member category numbers that groupOf maps to registration banks and phrase sets; any other
// number has no group.
constexpr int RegistrationCategory = 45;
constexpr int PhraseCategory = 35;

// The group category a member category number belongs to on `profile`, with its members per group.
const DataCategory *groupOf(const KeyboardInfo *profile, int categoryNumber, int *perGroup)
{
    const DataCategory *group = nullptr;
    *perGroup = 0;
    if (categoryNumber == RegistrationCategory) {
        group = RegistrationBankDataCategory::instance();
        *perGroup = profile->registrationsPerBank();
    } else if (categoryNumber == PhraseCategory) {
        group = PhraseSetDataCategory::instance();
        *perGroup = profile->phrasesPerSet();
    }
    // There is no group when the count per group is 0 or the profile lacks the group category.
    // Callers then fall back to plain area names and never divide by zero.
    return group && *perGroup > 0 && profile->holds(group) ? group : nullptr;
}

QString groupWord(const DataCategory *group)
{
    // Registration banks are named by the word "Bank"; other groups by their display name.
    return group == RegistrationBankDataCategory::instance() ? QCoreApplication::translate("AreaTitle", "Bank") : group->displayName();
}

}

QString AreaTitle::area(const KeyboardInfo *profile, int categoryNumber, int areaIndex)
{
    const DataCategory *category = DataCategory::categoryForNumber(categoryNumber);
    // An unknown category, or one that is not on the profile, gets the generic name with areaIndex
    // + 1.
    if (!profile || !category || !profile->holds(category))
        return QCoreApplication::translate("AreaTitle", "Data %1").arg(areaIndex + 1);

    // Drawbar organ settings share the tone category's number from their first index upwards.
    const DataCategory *drawbar = DrawbarDataCategory::instance();
    if (profile->holds(drawbar) && areaIndex >= profile->firstAreaIndex(drawbar))
        category = drawbar;

    int perGroup = 0;
    // With 8 per group and areaIndex 10, the name reads "… 3 in Bank 2", since 10 % 8 + 1 = 3 and
    // 10 / 8 + 1 = 2.
    if (const DataCategory *group = groupOf(profile, categoryNumber, &perGroup)) {
        return QCoreApplication::translate("AreaTitle", "%1 %2 in %3 %4")
            .arg(category->displayName())
            .arg(areaIndex % perGroup + 1)
            .arg(groupWord(group))
            .arg(areaIndex / perGroup + 1);
    }
    // The number comes from the profile's own numbering of the category, not from areaIndex + 1.
    return QCoreApplication::translate("AreaTitle", "%1 %2").arg(category->displayName()).arg(profile->areaNumber(category, areaIndex));
}

QString AreaTitle::group(const KeyboardInfo *profile, int categoryNumber, int memberArea)
{
    int perGroup = 0;
    const DataCategory *group = profile ? groupOf(profile, categoryNumber, &perGroup) : nullptr;
    // With no group, the member area is named as an ordinary area.
    if (!group)
        return area(profile, categoryNumber, memberArea);
    return QCoreApplication::translate("AreaTitle", "%1 %2").arg(group->displayName()).arg(memberArea / perGroup + 1);
}

QString AreaTitle::members(const KeyboardInfo *profile, int categoryNumber, const QList<int> &areas)
{
    int perGroup = 0;
    const DataCategory *group = profile ? groupOf(profile, categoryNumber, &perGroup) : nullptr;
    const DataCategory *category = DataCategory::categoryForNumber(categoryNumber);
    // The fallback joins each area's own name with commas; an empty list gives an empty string.
    if (!group || !category || areas.isEmpty()) {
        QStringList names;
        for (int a : areas)
            names << area(profile, categoryNumber, a);
        return names.join(QStringLiteral(", "));
    }
    QStringList numbers;
    for (int a : areas)
        numbers << QString::number(a % perGroup + 1);
    // With 8 per group, areas {10, 14} become "3 and 7", and the group number, 2, is taken from
    // the first area alone.
    const QString last = numbers.takeLast();
    const QString listed = numbers.isEmpty() ? last : numbers.join(QStringLiteral(", ")) + QCoreApplication::translate("AreaTitle", " and ") + last;
    return QCoreApplication::translate("AreaTitle", "%1 %2 in %3 %4")
        .arg(category->displayName(), listed, groupWord(group))
        .arg(areas.first() / perGroup + 1);
}

}
