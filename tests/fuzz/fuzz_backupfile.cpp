// Backup files as they are read before a restore, on a keyboard whose memory layout is a few bytes,
// so that every part of the file is within the fuzzer's reach.
#include "fuzz_support.h"

#include "small_backup_profile.h"

#include "data/AllDataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"

#include <QBuffer>

using namespace qel::vkpr;

// Runs once before any input: the small profile keeps the whole backup layout within a few bytes,
// and the model name matches the one passed to prepareBytesForSending.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startApplication();
    data::KeyboardInfo::setCurrentProfile(fuzzing::SmallBackupProfile::instance());
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-B1"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const data::DataCategory *category = data::AllDataCategory::instance();

    QSharedPointer<file::AbstractFile> loaded = category->createFile();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Whatever loads must serialise to bytes that parse again into equal data.
    if (loaded->loadFromDevice(buffer) == file::FileResult::Success) {
        QByteArray written;
        if (loaded->serialise(written) == file::FileResult::Success) {
            QSharedPointer<file::AbstractFile> again = category->createFile();
            FUZZ_CHECK(again->parse(written) == file::FileResult::Success);
            FUZZ_CHECK(again->data == loaded->data);
        }
    }
    // Runs on the raw bytes whether or not loading succeeded.
    const file::AbstractFile::Prepared prepared =
        file::AbstractFile::prepareBytesForSending(category, QStringLiteral("Ferro-B1"), bytes);
    if (prepared.result == file::FileResult::Success) {
        // On success the prepared data is exactly as long as all of the profile's backup areas
        // together.
        int total = 0;
        for (int s : fuzzing::SmallBackupProfile::instance()->backupAreaSizes())
            total += s;
        FUZZ_CHECK(prepared.file->data.size() == total);
    }
    return 0;
}
