// User data files of every category as they are read from disk and checked before a send.
// Byte 0 picks the category, byte 1 the keyboard; the rest is the file.
#include "fuzz_support.h"

#include "filetest_helper.h"

#include "data/AllDataCategory.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/MemberRecords.h"

#include <QBuffer>

using namespace qel::vkpr;

namespace {

int loadBytes(file::AbstractFile &file, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return file.loadFromDevice(buffer);
}

}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<data::DataCategory *> categories = filetest::allCategories();
    static const QList<filetest::Keyboard> keyboards = filetest::selectedKeyboards();
    if (size < 2)
        return 0;
    data::DataCategory *category = categories.at(data[0] % categories.size());
    // The backup has a target of its own (its files are megabytes).
    if (category == data::AllDataCategory::instance())
        return 0;
    const filetest::Keyboard &keyboard = keyboards.at(data[1] % keyboards.size());
    filetest::CurrentKeyboard current(keyboard.profile, keyboard.model);
    const QByteArray bytes = fuzzing::bytesOf(data + 2, size - 2);

    QSharedPointer<file::AbstractFile> loaded = category->createFile();
    if (loadBytes(*loaded, bytes) == file::FileResult::Success) {
        // What was read can be written again and reads back as the same payload.
        QByteArray written;
        if (loaded->serialise(written) == file::FileResult::Success) {
            QSharedPointer<file::AbstractFile> again = category->createFile();
            FUZZ_CHECK(loadBytes(*again, written) == file::FileResult::Success);
            FUZZ_CHECK(again->data == loaded->data);
        }
        if (file::MemberRecords::isGroupCategory(category))
            file::MemberRecords::membersOf(loaded.data());
    }

    const file::AbstractFile::Prepared prepared =
        file::AbstractFile::prepareBytesForSending(category, keyboard.model, bytes);
    if (prepared.result == file::FileResult::Success) {
        FUZZ_CHECK(prepared.file);
        if (file::MemberRecords::isGroupCategory(category)) {
            QList<file::MemberRecords::Member> members;
            FUZZ_CHECK(file::MemberRecords::check(category, prepared.file->data, &members) == file::FileResult::Success);
        }
    }
    return 0;
}
