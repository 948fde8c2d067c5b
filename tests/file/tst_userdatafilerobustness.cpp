// Damaged files of every kind are refused with a format error: no crash, no read past the bytes.
#include "filetest_helper.h"

#include "data/DataCategory.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/SampleDataFiles.h"

#include <QBuffer>
#include <QtTest>

using namespace qel::vkpr;
using file::FileResult;

Q_DECLARE_METATYPE(data::DataCategory *)

class UserDataFileRobustness : public QObject
{
    Q_OBJECT

private slots:
    void damaged_data();
    void damaged();
    void loadsEveryPrefixOfGarbage();
};

namespace {
int parse(data::DataCategory *category, const QByteArray &bytes)
{
    QSharedPointer<file::AbstractFile> file = category->createFile();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return file->loadFromDevice(buffer);
}

// Byte ranges of a sample file whose damage the format detects: everything from the tag on,
// except where the layout has no checksum over the payload.
QPair<int, int> guardedRange(const data::DataCategory *category, const QByteArray &bytes)
{
    const QString name = category->upperName();
    if (name == "RHYTHM")
        return {0, 8}; // "AC07" and the size field; the pattern data carries no checksum
    if (name == "ALL")
        return {16, 24}; // a backup is the keyboard's raw memory after the header
    return {16, int(bytes.size())};
}
}

void UserDataFileRobustness::damaged_data()
{
    QTest::addColumn<data::DataCategory *>("category");
    QTest::addColumn<bool>("platform1");
    for (data::DataCategory *category : filetest::allCategories()) {
        // A music preset file is the bare payload: no layout to damage but its emptiness.
        if (category->upperName() == "MUSICPRESET")
            continue;
        QTest::addRow("%s", qPrintable(category->upperName())) << category << false;
    }
    // Platform 1 groups 4 registrations per bank and holds version 0 only.
    QTest::addRow("REGISTRATION BANK platform1")
        << static_cast<data::DataCategory *>(filetest::allCategories().last()) << true;
}

void UserDataFileRobustness::damaged()
{
    QFETCH(data::DataCategory *, category);
    QFETCH(bool, platform1);
    filetest::CurrentKeyboard keyboard(platform1 ? static_cast<data::KeyboardInfo *>(data::Profile13Info::instance())
                                                 : data::Profile14Info::instance(),
                                       platform1 ? "Ferro-A1" : "Ferro-B1");
    const QByteArray whole = file::SampleDataFiles::fileBytes(category, 0);
    QVERIFY(!whole.isEmpty());
    QCOMPARE(parse(category, whole), int(FileResult::Success));

    // Truncated: every cut for ordinary files; for the 3.7 MB backup the header and a few cuts.
    QList<int> cuts;
    if (whole.size() < 100000) {
        for (int size = 0; size < whole.size(); ++size)
            cuts << size;
    } else {
        cuts << 0 << 1 << 16 << 20 << 23 << 24 << 25 << whole.size() / 2 << whole.size() - 1;
    }
    for (int size : qAsConst(cuts))
        QVERIFY2(parse(category, whole.left(size)) == FileResult::FormatError,
                 qPrintable(QString("cut at %1 of %2").arg(size).arg(whole.size())));
    // Extra bytes after a complete file are damage too.
    QCOMPARE(parse(category, whole + QByteArray(1, '\0')), int(FileResult::FormatError));

    // Corrupted: flipping the top bit turns a version into one too high or negative, a length into
    // one beyond the file, and any tag, CRC or checksummed byte into a mismatch.
    const QPair<int, int> range = guardedRange(category, whole);
    for (int i = range.first; i < range.second; ++i) {
        QByteArray damaged = whole;
        damaged[i] = static_cast<char>(damaged.at(i) ^ 0x80);
        QVERIFY2(parse(category, damaged) == FileResult::FormatError, qPrintable(QString("byte %1").arg(i)));
    }
    // Length fields claiming the largest sizes must not be followed.
    for (int offset : {28, 24 + 12, 32 + 12}) {
        if (offset + 4 > range.second)
            continue;
        QByteArray damaged = whole;
        damaged.replace(offset, 4, QByteArray(4, '\xFF'));
        QCOMPARE(parse(category, damaged), int(FileResult::FormatError));
        damaged.replace(offset, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
        QCOMPARE(parse(category, damaged), int(FileResult::FormatError));
    }
}

void UserDataFileRobustness::loadsEveryPrefixOfGarbage()
{
    // Bytes that begin like each layout and then stop or run on with nonsense.
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), "Ferro-B1");
    const QList<QByteArray> starts{
        QByteArray("MThd"), QByteArray(90, ' ') + "CMLF", QByteArray("ACZF"), QByteArray("AC07\x10\x00\x00\x00", 8),
        QByteArray("ORVEN Music Lib\0\0\0\x00\x10\0\0\0\x0B", 23),
        QByteArray("Ferro-B1\0\0\0\0\0\0\0\0RBKH\0\0\0\0REGH\0\0\0\0", 32),
    };
    for (data::DataCategory *category : filetest::allCategories()) {
        for (const QByteArray &start : starts) {
            for (int extra : {0, 3, 40, 300}) {
                const QByteArray bytes = start + QByteArray(extra, '\xEE');
                const int result = parse(category, bytes);
                QVERIFY2(result == FileResult::Success || result == FileResult::FormatError,
                         qPrintable(category->upperName()));
            }
        }
    }
}

QTEST_GUILESS_MAIN(UserDataFileRobustness)
#include "tst_userdatafilerobustness.moc"
