// A package archive as opened from disk: the ZIP reader, the index and every element's data.
#include "fuzz_support.h"

#include "file/PackageFile.h"

#include <QFile>
#include <QTemporaryDir>

using qel::vkpr::file::PackageFile;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // minizip reads from a path: one file, rewritten for every input.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.PK7"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            fuzzing::fail("cannot write the input file");
    }
    PackageFile package;
    if (!package.open(path)) {
        FUZZ_CHECK(!package.errorString().isEmpty());
        return 0;
    }
    for (const PackageFile::Category &category : qAsConst(package.categories)) {
        for (int i = 0; i < category.elements.size(); ++i) {
            QByteArray bytes;
            if (!category.elements.at(i).isEmpty() && package.elementData(category.key, i, bytes))
                FUZZ_CHECK(bytes.size() <= PackageFile::maxEntrySize);
        }
    }
    return 0;
}
