// How the keyboard pane's rows stand for a category's areas: one row per area, or per bank or set
// of a group category; which areas a row loads, which answer updates which row, and its texts.
#pragma once

#include <QPair>
#include <QString>

namespace qel::vkpr::data {

class DataCategory;
class KeyboardInfo;

class AreaRows
{
public:
    // Rows of `category` on `profile`; no rows when either is null or the profile lacks it.
    AreaRows(const KeyboardInfo *profile, const DataCategory *category);
    AreaRows() = default;

    int rowCount() const { return count; }
    bool isGroup() const { return group; }
    // Member areas behind one row: 1, or the registrations per bank / phrases per set.
    int groupSize() const { return members; }

    // The area index the row stands for (for a group: the index of the bank or set).
    int areaIndex(int row) const;
    // The number the user sees in the first column.
    int areaNumber(int row) const;
    // Member area indexes of a row, first and last (for an ordinary row both are areaIndex()).
    int firstMemberArea(int row) const;
    int lastMemberArea(int row) const;
    // The area whose listing fills the row: a group row waits for its last member.
    int loadArea(int row) const { return lastMemberArea(row); }
    // The row an area listing updates, or -1 when it updates none (a group member other than the last,
    // an area outside the category).
    int rowForAnswer(int area) const;
    // The row holding a member area (any member of a group), or -1.
    int rowOfArea(int area) const;

    // The fixed name of a row whose category names its areas itself, else an empty string:
    // "Bank n", "Phrase Set n", "Lesson R", "MltRec n".
    QString fixedName(int row) const;
    // A name as the keyboard reports it, as the pane shows it: at most 13 characters, ending early
    // at a NUL or a character above 255.
    static QString shownName(const QString &reported);
    // Data size as shown in the size column.
    static QString shownSize(qint64 bytes);

    // Rows to load: the visible rows widened by `margin` on each side, clamped to the rows; (0, -1)
    // when there is nothing to load.
    static QPair<int, int> loadRange(int firstVisible, int lastVisible, int rowCount, int margin = 5);
    // Percentage of a category's memory in use after taking off the fixed overhead of every area:
    // 1 when some bytes are used but they round to 0, at most 99; -1 when the figures make no sense.
    static int usedPercent(qint64 used, qint64 total, qint64 overheadPerArea, int areaCount);

private:
    const DataCategory *category = nullptr;
    int count = 0;
    int firstIndex = 0;
    int firstNumber = 0;
    int members = 1;
    int memberFirstIndex = 0;
    bool group = false;
};

}
