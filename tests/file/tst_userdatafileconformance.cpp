// Every category on every selected keyboard: a sample file is written, read back, validated and
// prepared for sending with its payload intact.
#include "filetest_helper.h"

#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/AbstractFile.h"
#include "file/CommonFormatFile.h"
#include "file/FileResult.h"
#include "file/SampleDataFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using file::FileResult;

// These registrations let the data columns hold profile and category pointers.
Q_DECLARE_METATYPE(data::KeyboardInfo *)
Q_DECLARE_METATYPE(data::DataCategory *)

class UserDataFileConformance : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
};

namespace {
// The tag at offset 16 of each kind of file with the common header; empty for the other layouts.
QByteArray diskTag(const QString &upperName)
{
    // The table is built once. value() returns an empty array for any name not listed, which makes
    // roundTrip skip its on-disk header checks.
    static const QHash<QString, QByteArray> tags{
        {"TONE", "TONH"},          {"DRAWBAR", "DB7F"},         {"SCALE", "CSD1"},
        {"DSP", "DS7F"},           {"ALL", "DALH"},             {"SEQUENCER", "ORV1"},
        {"PHRASE", "PHRH"},        {"PHRASESET", "PHSH"},       {"SONG", "CMFH"},
        {"MULTITRACKRECSONG", "MRFH"}, {"LESSONRECSONG", "LRFH"}, {"REGISTRATION", "REGH"},
        {"REGISTRATION BANK", "RBKH"},
    };
    return tags.value(upperName);
}
// These three categories have a 24-byte header instead of the 36 bytes the others use.
bool hasShortHeader(const QString &upperName)
{
    return upperName == "ALL" || upperName == "PHRASESET" || upperName == "REGISTRATION BANK";
}
}

// Builds one row for every selected keyboard and every category, with the load and send results
// expected for each.
void UserDataFileConformance::roundTrip_data()
{
    QTest::addColumn<data::KeyboardInfo *>("profile");
    QTest::addColumn<QString>("model");
    QTest::addColumn<data::DataCategory *>("category");
    QTest::addColumn<int>("loadResult");
    QTest::addColumn<int>("sendResult");

    for (const filetest::Keyboard &keyboard : filetest::selectedKeyboards()) {
        // A keyboard counts as the first series when its trimmed model is not "Ferro" and it has
        // no phrases per set.
        const bool seriesA = keyboard.model.trimmed() != QLatin1String("Ferro") && keyboard.profile->phrasesPerSet() == 0;
        for (data::DataCategory *category : filetest::allCategories()) {
            // The first series plays no tones and no phrases: their files are refused there.
            const bool refused = seriesA && (category->number() == 3 || category->number() == 35);
            int load = refused ? FileResult::FormatError : FileResult::Success;
            int send = load;
            // Model-bound data needs a keyboard whose model belongs to a known platform.
            const bool modelBound = category->number() == 31 || category->number() == 45;
            // This is an exact comparison with "Ferro", blanks included. Such a row still loads
            // successfully but is refused with ModelMismatch when sending.
            if (!refused && modelBound && keyboard.model == QLatin1String("Ferro"))
                send = FileResult::ModelMismatch;
            // The row is named keyboard label/CATEGORY.
            QTest::addRow("%s/%s", keyboard.label, qPrintable(category->upperName()))
                << keyboard.profile << keyboard.model << category << load << send;
        }
    }
}

// The sample payload is saved as a received file, its header is checked on disk, and it is then
// loaded and prepared for sending under the row's model.
void UserDataFileConformance::roundTrip()
{
    QFETCH(data::KeyboardInfo *, profile);
    QFETCH(QString, model);
    QFETCH(data::DataCategory *, category);
    QFETCH(int, loadResult);
    QFETCH(int, sendResult);
    filetest::CurrentKeyboard keyboard(profile, model);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray payload = file::SampleDataFiles::filePayload(category, 1);
    QVERIFY(!payload.isEmpty());

    const QString path = dir.filePath("sample" + category->fileExtension());
    QCOMPARE(file::AbstractFile::saveReceived(category, payload, path), int(FileResult::Success));

    QFile onDisk(path);
    QVERIFY(onDisk.open(QIODevice::ReadOnly));
    const QByteArray bytes = onDisk.readAll();
    const QByteArray tag = diskTag(category->upperName());
    if (!tag.isEmpty()) {
        QCOMPARE(bytes.mid(16, 4), tag);
        // The file size is the payload plus the header: 24 bytes for the short-header kinds, 36
        // for the others.
        QCOMPARE(bytes.size(), payload.size() + (hasShortHeader(category->upperName()) ? 24 : 36));
        // Category 36 writes 16 blanks where the others write the model name padded with NUL bytes
        // to 16.
        if (category->number() == 36)
            QCOMPARE(bytes.left(16), QByteArray(16, ' '));
        else
            QCOMPARE(bytes.left(16), data::KeyboardInfo::modelNameForFiles(model).toUtf8().leftJustified(16, '\0'));
    }

    QSharedPointer<file::AbstractFile> read = category->createFile();
    // The file is saved even where loading is refused. The data is compared only when loading
    // succeeds.
    QCOMPARE(read->load(path), loadResult);
    if (loadResult == FileResult::Success) {
        QCOMPARE(read->data, payload);
        QVERIFY(read->isValid());
    }

    // prepareForSending reads the file again from its path, and on success its data must equal the
    // original payload.
    const file::AbstractFile::Prepared prepared = file::AbstractFile::prepareForSending(category, model, path);
    QCOMPARE(prepared.result, sendResult);
    if (sendResult == FileResult::Success)
        QCOMPARE(prepared.file->data, payload);
}

QTEST_GUILESS_MAIN(UserDataFileConformance)
#include "tst_userdatafileconformance.moc"
