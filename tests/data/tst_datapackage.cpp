// The package views' list of items and its plain text form: what is written, what is read back and
// what a reader skips.
#include "data/DataPackage.h"
#include "data/KeyboardInfo.h"
#include "data/Profile14Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using data::DataPackage;
using data::DataPackageElement;

// Each slot builds its own DataPackage, so slots share only the temporary directory and the
// current keyboard profile set in initTestCase.
class DataPackageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editing();
    void textRoundTrip();
    void reading_data();
    void reading();

private:
    // One temporary directory serves all slots as the place for written lists. It is removed when
    // the test object is destroyed.
    QTemporaryDir dir;
};

void DataPackageTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Saving writes the keyboard model, and textRoundTrip expects it to come from this profile,
    // because that package is never given a model name.
    data::KeyboardInfo::setCurrentProfile(data::Profile14Info::instance());
}

void DataPackageTest::editing()
{
    DataPackage package;
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    package.append({rhythm, QStringLiteral("/a.AC7"), 1});
    package.append({rhythm, QStringLiteral("/b.AC7"), 2});
    package.append({rhythm, QStringLiteral("/c.AC7"), 1}); // replaces the first
    // An element with the same category and area number replaces the earlier one, and the
    // replacement ends up last, not in the old position. That is why the last path is /c.AC7.
    QCOMPARE(package.elements().size(), 2);
    QCOMPARE(package.elements().last().filePath, QStringLiteral("/c.AC7"));
    package.remove(rhythm, 2);
    QCOMPARE(package.elements().size(), 1);
    // copyFrom carries over both the elements and the model name. Clearing the copy leaves the
    // original with its one element, so the two do not share a list.
    DataPackage copy;
    package.setModelName(QStringLiteral("Ferro-B1"));
    copy.copyFrom(&package);
    QCOMPARE(copy.elements().size(), 1);
    QCOMPARE(copy.modelName(), QStringLiteral("Ferro-B1"));
    copy.clear();
    QVERIFY(copy.elements().isEmpty());
    QCOMPARE(package.elements().size(), 1);
}

void DataPackageTest::textRoundTrip()
{
    DataPackage package;
    package.append({data::RhythmDataCategory::instance(), QStringLiteral("/music/Bossa Nova.AC7"), 3});
    package.append({data::RegistrationBankDataCategory::instance(), QStringLiteral("/music/Gig.RBK"), 0});
    package.append({data::RhythmDataCategory::instance(), QStringLiteral("Encore.AC7"), 5});
    const QString path = dir.filePath(QStringLiteral("list.cpk"));
    QVERIFY(package.save(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds the fixed header line, then a KEYBOARD line with the model name, then one
    // line per element in append order, written as upper name, area number and path separated by
    // colons. Spaces in names and paths are written as they are.
    QCOMPARE(f.readAll(), QByteArray("ORVEN MUSIC DATA PACKAGE 2010\nKEYBOARD:Ferro-B1\n"
                                     "RHYTHM:3:/music/Bossa Nova.AC7\nREGISTRATION BANK:0:/music/Gig.RBK\n"
                                     "RHYTHM:5:Encore.AC7\n"));
    DataPackage read;
    QVERIFY(read.load(path));
    QCOMPARE(read.modelName(), QStringLiteral("Ferro-B1"));
    QCOMPARE(read.elements().size(), 3);
    // The category is read back as the singleton, found from an upper name that contains a space.
    QCOMPARE(read.elements().at(1).category, data::RegistrationBankDataCategory::instance());
    QCOMPARE(read.elements().at(0).areaNum, 3);
    // A file named without a folder lies beside the list; a full path stands as it is.
    QCOMPARE(read.resolvedPath(read.elements().at(2)), dir.filePath(QStringLiteral("Encore.AC7")));
    QCOMPARE(read.resolvedPath(read.elements().at(0)), QStringLiteral("/music/Bossa Nova.AC7"));
}

void DataPackageTest::reading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("items");
    QTest::newRow("other header") << QByteArray("PACKAGE\nKEYBOARD:Ferro-B1\nRHYTHM:1:/a\n") << false << 0;
    QTest::newRow("no keyboard line") << QByteArray("ORVEN MUSIC DATA PACKAGE 2010\nMODEL:x\n") << false << 0;
    // Of the item lines only RHYTHM:1:/a and RHYTHM:5:/e are kept. The song line, the non-numeric
    // area, the line without a path, the line with an extra colon field and the blank line are
    // dropped without failing the load.
    QTest::newRow("skips what it cannot use")
        << QByteArray("ORVEN MUSIC DATA PACKAGE 2010\nKEYBOARD:Ferro-B1\nRHYTHM:1:/a\nSONG:1:/s\nRHYTHM:x:/b\n"
                      "RHYTHM:2\nRHYTHM:4:C:/drive/path\n\nRHYTHM:5:/e\n")
        << true << 2;
}

void DataPackageTest::reading()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, loads);
    QFETCH(int, items);
    const QString path = dir.filePath(QStringLiteral("read.cpk"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The test text is written as raw bytes, so line endings and contents reach load() exactly as
    // given.
    f.write(text);
    f.close();
    DataPackage package;
    package.append({data::SongDataCategory::instance(), QStringLiteral("/kept"), 0});
    QCOMPARE(package.load(path), loads);
    QCOMPARE(package.elements().size(), loads ? items : 1);
}

QTEST_GUILESS_MAIN(DataPackageTest)
#include "tst_datapackage.moc"
