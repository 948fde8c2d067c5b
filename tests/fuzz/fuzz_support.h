// Shared by the fuzz targets: a Qt application object for code that expects one, and the input as bytes.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

namespace fuzzing {

// Creates the application object once (file and resource code expects one).
void startApplication();

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

// A broken promise of the code under test: reported like a crash, so the fuzzer keeps the input.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}

#define FUZZ_CHECK(condition)                                                                              \
    do {                                                                                                   \
        if (!(condition))                                                                                  \
            fuzzing::fail(#condition);                                                                     \
    } while (0)
