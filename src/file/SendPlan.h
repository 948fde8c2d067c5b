// What sending files to keyboard areas means: one piece of data per file, or per entry of a bank or
// set file, each aimed at its area; and the files that cannot be sent, with the reason.
#pragma once

#include "file/AbstractFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qel::vkpr::data {
class AreaRows;
class DataCategory;
}

namespace qel::vkpr::file {

class SendPlan
{
public:
    struct Part
    {
        int area = 0;      // the keyboard's area index (a member area for a bank or set)
        QByteArray bytes;  // what the bulk send carries; empty for a member the file leaves empty
    };
    // One file and the row it lands on: a single part, or one part per member of a bank or set.
    struct FileSend
    {
        int row = 0;
        QString fileName;  // the file's name, for the title and messages
        bool group = false;
        QList<Part> parts;
        qint64 bytes() const;
    };
    struct Problem
    {
        int fileResult = 0; // a FileResult code
        QString fileName;
    };

    // Files dropped on `row` of `category`: the i-th file goes to row + i; files that would land
    // past the last row are left out (listed in `unplaced`). A Standard MIDI File or an older song
    // file dropped on a song area is converted first and its song is sent wrapped as a Song file.
    // Every other file is read and checked for the keyboard `targetModel` and sends its payload;
    // a bank or set file sends each of its entries, as a member file, to its member area, and names
    // the member areas it leaves empty.
    static SendPlan build(const data::AreaRows &rows, const data::DataCategory *category, int row,
                          const QStringList &paths, const QString &targetModel);

    // One file as it is sent to an area of `category`: a Standard MIDI File or an older song file on
    // the Song category is converted and checked as a wrapped Song file; any other file is read and
    // checked for the keyboard `targetModel`. The result is a FileResult; the bytes to send are the
    // prepared file's `data`.
    static AbstractFile::Prepared prepareFile(const data::DataCategory *category, const QString &targetModel,
                                              const QString &path);

    QList<FileSend> sends;
    QList<Problem> problems;
    QStringList unplaced;

private:
    void addFile(const data::AreaRows &rows, const data::DataCategory *category, int row, const QString &path,
                 const QString &targetModel);
};

}
