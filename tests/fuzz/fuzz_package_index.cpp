// The index text of a package archive, as read from the archive.
#include "fuzz_support.h"

#include "file/PackageIndex.h"

using qel::vkpr::file::PackageIndex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PackageIndex index;
    QString why;
    if (PackageIndex::parse(fuzzing::bytesOf(data, size), index, &why)) {
        FUZZ_CHECK(!index.modelName.isEmpty());
        // What was read is written back in a form that reads again with every line (a model name
        // may lose a trailing carriage return).
        PackageIndex again;
        FUZZ_CHECK(PackageIndex::parse(index.toBytes(), again));
        FUZZ_CHECK(again.lines.size() == index.lines.size());
    } else {
        FUZZ_CHECK(!why.isEmpty());
    }
    return 0;
}
