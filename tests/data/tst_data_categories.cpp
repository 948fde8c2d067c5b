// Category objects: their fixed answers, the lookup by protocol number, filters and masks.
#include "app/Resources.h"
#include "data/AllDataCategory.h"
#include "data/DataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/DspDataCategory.h"
#include "data/LessonRecSongDataCategory.h"
#include "data/MusicPresetDataCategory.h"
#include "data/PhraseDataCategory.h"
#include "data/PhraseSetDataCategory.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ScaleDataCategory.h"
#include "data/SequencerDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "data/UserRecSongDataCategory.h"
#include "file/AllDataFile.h"
#include "file/DrawbarDataFile.h"
#include "file/DspDataFile.h"
#include "file/LessonRecSongDataFile.h"
#include "file/MusicPresetDataFile.h"
#include "file/PhraseDataFile.h"
#include "file/PhraseSetDataFile.h"
#include "file/RegistrationBankDataFile.h"
#include "file/RegistrationDataFile.h"
#include "file/RhythmDataFile.h"
#include "file/ScaleDataFile.h"
#include "file/SequencerDataFile.h"
#include "file/SongDataFile.h"
#include "file/ToneDataFile.h"
#include "file/UserRecSongDataFile.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>

using namespace qel::vkpr::data;
namespace file = qel::vkpr::file;

// Registers the category pointer type with the meta-type system, so QTest::addColumn and QFETCH
// can carry category objects through the data-driven rows below.
Q_DECLARE_METATYPE(DataCategory *)

namespace {

using FileClassCheck = bool (*)(const file::AbstractFile *);
// Checks a created file against one class exactly. typeid compares the most-derived type, so an
// object of a subclass of File fails just as an unrelated class does. Each createFile_data row
// stores the address of one instantiation as a FileClassCheck, and createFile calls it on the new
// file.
template <class File>
bool isExactly(const file::AbstractFile *f)
{
    // The null test must come first: typeid on a dereferenced null pointer to a polymorphic type
    // throws std::bad_typeid instead of returning false.
    return f && typeid(*f) == typeid(File);
}

}

// Lets the function-pointer type travel in a test column, in the same way as the category pointer
// type above.
Q_DECLARE_METATYPE(FileClassCheck)

class TestDataCategories : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Slots run in declaration order, and only initTestCase runs before this one. This test must
    // stay the first to call ScaleDataCategory::instance(); if an earlier test created the object
    // on the main thread, this one would pass without testing anything.
    void createdOnWorkerThreadBelongsToApplication();
    void answers_data();
    void answers();
    void flags_data();
    void flags();
    void createFile_data();
    void createFile();
    void categoryForNumber_data();
    void categoryForNumber();
    void numberLookupRoundTrips();
    void accessorsReturnOneObjectEach();
    void fileFiltersOfNull();
    void categoryMask();
};

void TestDataCategories::initTestCase()
{
    // answers() looks for icon files under :/images, and those resource lookups rely on this call
    // having run before any test.
    qel::vkpr::etc::initResources();
}

void TestDataCategories::createdOnWorkerThreadBelongsToApplication()
{
    // Commands may be the first to touch a category; the object must still end up owned by the
    // application object and living in its thread.
    DataCategory *created = nullptr;
    // The lambda writes the result through a reference to the local pointer. The pointer is read
    // only after wait() has returned true, so the worker's write has finished by then.
    QThread *worker = QThread::create([&created] { created = ScaleDataCategory::instance(); });
    worker->start();
    // The 10000 ms limit makes a stuck worker fail the test instead of hanging it. wait() returns
    // false if the thread is still running when the time runs out.
    QVERIFY(worker->wait(10000));
    // The QThread object is deleted only after wait() has confirmed that it finished. Destroying a
    // QThread that is still running is an error in Qt.
    delete worker;
    QVERIFY(created);
    // The thread affinity must be the application's thread even though the constructor ran on the
    // worker.
    QCOMPARE(created->thread(), qApp->thread());
    // QTRY_COMPARE processes events and retries until its timeout. The parent therefore only has
    // to be set by the time pending events are handled, not at the moment the worker ends.
    QTRY_COMPARE(created->parent(), static_cast<QObject *>(qApp));
    // A later call from the main thread must return the same object, not build a second instance.
    QCOMPARE(ScaleDataCategory::instance(), created);
}

// Categories that share a protocol number appear as pairs: 3 for tone and drawbar, 35 for phrase
// and phrase set, 45 for registration and registration bank. In each pair the group row's member
// tag equals the file tag of its member: phrase set has PHRH and registration bank has REGH.
void TestDataCategories::answers_data()
{
    QTest::addColumn<DataCategory *>("category");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("upperName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QString>("fileTag");
    QTest::addColumn<QString>("memberTag");
    QTest::addColumn<QString>("iconStem");

    // The lambda turns each C string into a QString so every streamed value matches its declared
    // column type. QTest rejects a row whose value type differs from the type given to addColumn.
    auto row = [](const char *name, DataCategory *c, int number, const char *display, const char *upper,
                  const char *ext, const QStringList &exts, const char *tag, const char *member, const char *stem) {
        QTest::newRow(name) << c << number << QString(display) << QString(upper) << QString(ext) << exts
                            << QString(tag) << QString(member) << QString(stem);
    };
    // In every row the single extension is the first entry of the extension list, so fileExtension
    // is expected to be the primary one.
    row("tone", ToneDataCategory::instance(), 3, "Tone", "TONE", ".TON", {".TON"}, "TONH", "", "tone");
    row("drawbar", DrawbarDataCategory::instance(), 3, "Drawbar Organ", "DRAWBAR", ".DB7", {".DB7"}, "ERRH", "ERRH", "drawbar");
    row("scale", ScaleDataCategory::instance(), 18, "Scale Memory", "SCALE", ".CSD", {".CSD"}, "ERRH", "ERRH", "scale");
    row("dsp", DspDataCategory::instance(), 19, "DSP", "DSP", ".DS7", {".DS7"}, "ERRH", "ERRH", "dsp");
    // Rhythm accepts three extensions. fileFilters must list all of them in this order, which
    // answers() builds from this column.
    row("rhythm", RhythmDataCategory::instance(), 30, "Rhythm", "RHYTHM", ".AC7", {".AC7", ".Z00", ".CKF"}, "ERRH", "", "rhythm");
    row("all", AllDataCategory::instance(), 31, "All", "ALL", ".AL7", {".AL7"}, "DALH", "ERRH", "all");
    row("sequencer", SequencerDataCategory::instance(), 33, "Song Sequencer", "SEQUENCER", ".CMS", {".CMS"}, "ERRH", "ERRH", "seq");
    row("phrase", PhraseDataCategory::instance(), 35, "Phrase", "PHRASE", ".PHR", {".PHR"}, "PHRH", "", "phrase");
    row("phrase set", PhraseSetDataCategory::instance(), 35, "Phrase Set", "PHRASESET", ".PHS", {".PHS"}, "PHSH", "PHRH", "phrase");
    row("song", SongDataCategory::instance(), 36, "Song", "SONG", ".CMF", {".CMF", ".cm2", ".mid", ".smf"}, "CMFH", "", "song");
    row("multi track rec", UserRecSongDataCategory::instance(), 37, "Multi Track Rec Song", "MULTITRACKRECSONG", ".MRF", {".MRF"}, "MRFH", "", "song");
    row("lesson rec", LessonRecSongDataCategory::instance(), 38, "Lesson Rec Song", "LESSONRECSONG", ".LRF", {".LRF"}, "LRFH", "", "song");
    row("music preset", MusicPresetDataCategory::instance(), 39, "Music Preset", "MUSICPRESET", ".MPS", {".MPS"}, "ERRH", "ERRH", "mps");
    // Registration also accepts the bank's .RBK extension, while the bank accepts only its own.
    // The bank's upper name contains a space, which the mask tests later match literally.
    row("registration", RegistrationDataCategory::instance(), 45, "Registration", "REGISTRATION", ".REG", {".REG", ".RBK"}, "REGH", "", "registration");
    row("registration bank", RegistrationBankDataCategory::instance(), 45, "Registration Bank", "REGISTRATION BANK", ".RBK", {".RBK"}, "RBKH", "REGH", "registration");
}

void TestDataCategories::answers()
{
    // Only the extension list is fetched here, because the filter expectation is built from it.
    // The other columns are compared straight from the row with QTEST.
    QFETCH(DataCategory *, category);
    QFETCH(QStringList, extensions);
    QVERIFY(category);
    QTEST(category->number(), "number");
    QTEST(category->displayName(), "displayName");
    QTEST(category->upperName(), "upperName");
    QTEST(category->fileExtension(), "extension");
    QCOMPARE(category->fileExtensions(), extensions);
    QTEST(QString(category->fileTag()), "fileTag");
    QTEST(QString(category->memberTag()), "memberTag");
    // The end tag has no column because every category must answer the same value.
    QCOMPARE(QString(category->endTag()), QString("EODA"));
    QTEST(category->iconStem(), "iconStem");
    // The stem is fetched as well as compared, because it is needed to build the resource paths
    // below.
    QFETCH(QString, iconStem);
    // Both icon sizes must exist as resource files named stem plus pixel size. For example, tone
    // needs :/images/tone24.png and :/images/tone16.png. The stem is the failure message, so a
    // missing file names its category.
    QVERIFY2(QFile::exists(":/images/" + iconStem + "24.png"), qPrintable(iconStem));
    QVERIFY2(QFile::exists(":/images/" + iconStem + "16.png"), qPrintable(iconStem));
    // The loaded icons must also report the matching size: 24×24 for the large icon and 16×16 for
    // the small one.
    QVERIFY(category->largeIcon().availableSizes().contains(QSize(24, 24)));
    QVERIFY(category->smallIcon().availableSizes().contains(QSize(16, 16)));

    // The expected filters are the extensions, each prefixed with a star, with order and case
    // kept. Song gives *.CMF, *.cm2, *.mid and *.smf.
    QStringList filters;
    for (const QString &e : extensions)
        filters << "*" + e;
    QCOMPARE(DataCategory::fileFilters(category), filters);
}

void TestDataCategories::flags_data()
{
    QTest::addColumn<DataCategory *>("category");
    QTest::addColumn<bool>("hasCategoryMemory");
    QTest::addColumn<int>("emptyAreaSize");
    QTest::addColumn<bool>("isDeletable");
    QTest::addColumn<bool>("fileNameHasModel");
    QTest::addColumn<QString>("fileNameInfix");
    QTest::addColumn<bool>("hasSizeLimit");
    QTest::addColumn<int>("groupKey");

    // Only sequencer and music preset have hasCategoryMemory true, and those two are also the only
    // deletable categories and the only ones with a positive emptyAreaSize (817 and 43). Songs
    // give 0 and every other category gives -1. The C-style casts make each pointer the base type
    // the column declares.
    QTest::newRow("tone") << (DataCategory *)ToneDataCategory::instance() << false << -1 << false << false << "" << true << 1;
    QTest::newRow("drawbar") << (DataCategory *)DrawbarDataCategory::instance() << false << -1 << false << false << "" << false << 1;
    QTest::newRow("scale") << (DataCategory *)ScaleDataCategory::instance() << false << -1 << false << true << "" << false << 0;
    QTest::newRow("dsp") << (DataCategory *)DspDataCategory::instance() << false << -1 << false << false << "" << false << 1;
    QTest::newRow("rhythm") << (DataCategory *)RhythmDataCategory::instance() << false << -1 << false << false << "" << true << 0;
    QTest::newRow("all") << (DataCategory *)AllDataCategory::instance() << false << -1 << false << true << "" << false << 0;
    QTest::newRow("sequencer") << (DataCategory *)SequencerDataCategory::instance() << true << 817 << true << false << "" << true << 0;
    QTest::newRow("phrase") << (DataCategory *)PhraseDataCategory::instance() << false << -1 << false << false << "" << true << 1;
    // A non-empty file-name infix appears only on the two group categories, phrase set and
    // registration bank.
    QTest::newRow("phrase set") << (DataCategory *)PhraseSetDataCategory::instance() << false << -1 << false << true << "PhraseSet" << false << 1;
    QTest::newRow("song") << (DataCategory *)SongDataCategory::instance() << false << 0 << false << false << "" << true << 0;
    QTest::newRow("multi track rec") << (DataCategory *)UserRecSongDataCategory::instance() << false << 0 << false << false << "" << true << 0;
    QTest::newRow("lesson rec") << (DataCategory *)LessonRecSongDataCategory::instance() << false << 0 << false << false << "" << true << 0;
    QTest::newRow("music preset") << (DataCategory *)MusicPresetDataCategory::instance() << true << 43 << true << false << "" << true << 0;
    QTest::newRow("registration") << (DataCategory *)RegistrationDataCategory::instance() << false << -1 << false << true << "" << false << 1;
    QTest::newRow("registration bank") << (DataCategory *)RegistrationBankDataCategory::instance() << false << -1 << false << true << "RegistBank" << false << 1;
}

void TestDataCategories::flags()
{
    QFETCH(DataCategory *, category);
    // Every column is compared directly with QTEST, so a row must supply each value in exactly the
    // declared type. For example, groupKey needs an int, not a bool.
    QTEST(category->hasCategoryMemory(), "hasCategoryMemory");
    QTEST(category->emptyAreaSize(), "emptyAreaSize");
    QTEST(category->isDeletable(), "isDeletable");
    QTEST(category->fileNameHasModel(), "fileNameHasModel");
    QTEST(category->fileNameInfix(), "fileNameInfix");
    QTEST(category->hasSizeLimit(), "hasSizeLimit");
    QTEST(category->groupKey(), "groupKey");
}

void TestDataCategories::createFile_data()
{
    QTest::addColumn<DataCategory *>("category");
    QTest::addColumn<FileClassCheck>("isFileClass");

    // The expected class is passed as an instantiated check function, not as a name. The class
    // itself therefore has to be visible here, which the file headers included above provide.
    QTest::newRow("tone") << (DataCategory *)ToneDataCategory::instance() << &isExactly<file::ToneDataFile>;
    QTest::newRow("drawbar") << (DataCategory *)DrawbarDataCategory::instance() << &isExactly<file::DrawbarDataFile>;
    QTest::newRow("scale") << (DataCategory *)ScaleDataCategory::instance() << &isExactly<file::ScaleDataFile>;
    QTest::newRow("dsp") << (DataCategory *)DspDataCategory::instance() << &isExactly<file::DspDataFile>;
    QTest::newRow("rhythm") << (DataCategory *)RhythmDataCategory::instance() << &isExactly<file::RhythmDataFile>;
    QTest::newRow("all") << (DataCategory *)AllDataCategory::instance() << &isExactly<file::AllDataFile>;
    QTest::newRow("sequencer") << (DataCategory *)SequencerDataCategory::instance() << &isExactly<file::SequencerDataFile>;
    QTest::newRow("phrase") << (DataCategory *)PhraseDataCategory::instance() << &isExactly<file::PhraseDataFile>;
    QTest::newRow("phrase set") << (DataCategory *)PhraseSetDataCategory::instance() << &isExactly<file::PhraseSetDataFile>;
    QTest::newRow("song") << (DataCategory *)SongDataCategory::instance() << &isExactly<file::SongDataFile>;
    QTest::newRow("multi track rec") << (DataCategory *)UserRecSongDataCategory::instance() << &isExactly<file::UserRecSongDataFile>;
    QTest::newRow("lesson rec") << (DataCategory *)LessonRecSongDataCategory::instance() << &isExactly<file::LessonRecSongDataFile>;
    QTest::newRow("music preset") << (DataCategory *)MusicPresetDataCategory::instance() << &isExactly<file::MusicPresetDataFile>;
    QTest::newRow("registration") << (DataCategory *)RegistrationDataCategory::instance() << &isExactly<file::RegistrationDataFile>;
    QTest::newRow("registration bank") << (DataCategory *)RegistrationBankDataCategory::instance() << &isExactly<file::RegistrationBankDataFile>;
}

void TestDataCategories::createFile()
{
    QFETCH(DataCategory *, category);
    QFETCH(FileClassCheck, isFileClass);
    // Each call hands back a new file owned through the shared pointer.
    const QSharedPointer<file::AbstractFile> made = category->createFile();
    // The check fails both on a null result and on an object of a subclass of the expected class.
    QVERIFY(isFileClass(made.data()));
    // The comparison is between pointers. A cached file returned twice would fail, while two
    // separate new objects pass. The second file is released as soon as the comparison ends.
    QVERIFY(made != category->createFile());
    // Files with the common header come back cleared: stamped with their own tag and category.
    if (auto *common = dynamic_cast<file::CommonFormatFile *>(made.data())) {
        QCOMPARE(common->tag, common->expectedTag());
        // Both the stored field and the category() accessor must point at the very singleton that
        // created the file.
        QCOMPARE(common->dataCategory, static_cast<const DataCategory *>(category));
        QCOMPARE(common->category(), static_cast<const DataCategory *>(category));
    }
}

void TestDataCategories::categoryForNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<DataCategory *>("expected");

    // Shared numbers give the member category, never the group one.
    QTest::newRow("3 tone, not drawbar") << 3 << (DataCategory *)ToneDataCategory::instance();
    // Phrase set carries 35 too, but the lookup must give the member category, as with 3 and 45.
    QTest::newRow("35 phrase, not set") << 35 << (DataCategory *)PhraseDataCategory::instance();
    QTest::newRow("45 registration, not bank") << 45 << (DataCategory *)RegistrationDataCategory::instance();
    QTest::newRow("18") << 18 << (DataCategory *)ScaleDataCategory::instance();
    QTest::newRow("19") << 19 << (DataCategory *)DspDataCategory::instance();
    QTest::newRow("30") << 30 << (DataCategory *)RhythmDataCategory::instance();
    QTest::newRow("31") << 31 << (DataCategory *)AllDataCategory::instance();
    QTest::newRow("33") << 33 << (DataCategory *)SequencerDataCategory::instance();
    QTest::newRow("36") << 36 << (DataCategory *)SongDataCategory::instance();
    QTest::newRow("37") << 37 << (DataCategory *)UserRecSongDataCategory::instance();
    QTest::newRow("38") << 38 << (DataCategory *)LessonRecSongDataCategory::instance();
    QTest::newRow("39") << 39 << (DataCategory *)MusicPresetDataCategory::instance();
    // Unused numbers inside the range, zero, a negative number and 48 must all give null, not a
    // nearby category.
    QTest::newRow("32 gap") << 32 << (DataCategory *)nullptr;
    QTest::newRow("34 gap") << 34 << (DataCategory *)nullptr;
    QTest::newRow("0") << 0 << (DataCategory *)nullptr;
    QTest::newRow("negative") << -1 << (DataCategory *)nullptr;
    QTest::newRow("48 display image") << 48 << (DataCategory *)nullptr;
}

void TestDataCategories::categoryForNumber()
{
    QFETCH(int, number);
    // The comparison is between pointers, so the lookup must return the singleton itself, not an
    // equal copy.
    QTEST(DataCategory::categoryForNumber(number), "expected");
}

// The scan runs from -2 to 259. A null result passes silently, so the loop only catches a table
// entry that points at a category carrying a different number.
void TestDataCategories::numberLookupRoundTrips()
{
    // Whatever a number maps to must carry that number on the wire.
    for (int n = -2; n < 260; ++n) {
        DataCategory *c = DataCategory::categoryForNumber(n);
        if (c)
            QCOMPARE(c->number(), n);
    }
}

void TestDataCategories::accessorsReturnOneObjectEach()
{
    QCOMPARE(RhythmDataCategory::instance(), RhythmDataCategory::instance());
    // The singleton's parent must be the application object, so it is destroyed along with it.
    QCOMPARE(RhythmDataCategory::instance()->parent(), static_cast<QObject *>(qApp));
    const QList<DataCategory *> all = {
        ToneDataCategory::instance(), DrawbarDataCategory::instance(), ScaleDataCategory::instance(),
        DspDataCategory::instance(), RhythmDataCategory::instance(), AllDataCategory::instance(),
        SequencerDataCategory::instance(), PhraseDataCategory::instance(), PhraseSetDataCategory::instance(),
        SongDataCategory::instance(), UserRecSongDataCategory::instance(), LessonRecSongDataCategory::instance(),
        MusicPresetDataCategory::instance(), RegistrationDataCategory::instance(),
        RegistrationBankDataCategory::instance()};
    // The upper names are gathered into a set, so any duplicate shrinks the set and makes the size
    // comparison below fail.
    QSet<QString> upperNames;
    for (DataCategory *c : all)
        upperNames.insert(c->upperName());
    // Upper-case names are keys: every category needs its own.
    QCOMPARE(upperNames.size(), all.size());
    // A set built from the 15 pointers drops duplicates. Equal sizes mean no two accessors hand
    // out the same object.
    QCOMPARE(QSet<DataCategory *>(all.begin(), all.end()).size(), all.size());
}

void TestDataCategories::fileFiltersOfNull()
{
    // A null category yields an empty filter list rather than crashing.
    QVERIFY(DataCategory::fileFilters(nullptr).isEmpty());
}

void TestDataCategories::categoryMask()
{
    // The property name is pinned to its exact string, so changing the constant's value fails
    // here.
    QCOMPARE(QString(DataCategory::categoryMaskProperty), QString("categoryMask"));
    const QStringList all = DataCategory::allCategoriesMask();
    // The all-categories mask is a one-element list holding the All category's upper name.
    // maskIncludes treats it as matching categories not named in it, and both song and
    // registration bank pass.
    QCOMPARE(all, QStringList{"ALL"});
    QVERIFY(DataCategory::maskIncludes(all, SongDataCategory::instance()));
    QVERIFY(DataCategory::maskIncludes(all, RegistrationBankDataCategory::instance()));

    // Entries are matched against upper names, including the one with a space. Naming the bank
    // does not admit plain registration, even though both share number 45.
    const QStringList some = {"RHYTHM", "REGISTRATION BANK"};
    QVERIFY(DataCategory::maskIncludes(some, RhythmDataCategory::instance()));
    QVERIFY(DataCategory::maskIncludes(some, RegistrationBankDataCategory::instance()));
    QVERIFY(!DataCategory::maskIncludes(some, RegistrationDataCategory::instance()));
    // A null category is never included. An empty mask includes nothing, so emptiness does not
    // mean all categories.
    QVERIFY(!DataCategory::maskIncludes(some, nullptr));
    QVERIFY(!DataCategory::maskIncludes({}, RhythmDataCategory::instance()));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so qApp exists for the ownership and thread
// checks without any GUI. The moc include is needed because the Q_OBJECT class is declared in this
// source file.
QTEST_GUILESS_MAIN(TestDataCategories)
#include "tst_data_categories.moc"
