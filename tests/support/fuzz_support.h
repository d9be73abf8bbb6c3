// Shared by the fuzz targets: message boxes discarded, and a FILE * over the
// fuzzer's bytes. Each target is one file with LLVMFuzzerTestOneInput, linked
// with the demo library either to libFuzzer or to the plain replay driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/host.h"

// Message boxes are expected on bad input; the fuzzer only cares about what
// follows. libFuzzer calls this once before the first input, as does the
// replay driver.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    hostSetMessageBoxSink([](const std::string &, const std::string &) {});
    return 0;
}

// fmemopen refuses an empty buffer; an empty temporary file stands in for it.
inline FILE *openFuzzInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return tmpfile();
    return fmemopen(const_cast<uint8_t *>(data), size, "rb");
}

// Hands `read` a FILE * over the fuzzer's bytes and closes it after; the
// fuzz target's return value (always 0).
template <class FRead> int readFuzzInput(const uint8_t *data, size_t size, FRead read)
{
    FILE *file = openFuzzInput(data, size);
    if (!file)
        return 0;
    read(file);
    fclose(file);
    return 0;
}
