// Fuzz target: the JPEG reader on arbitrary bytes.
// Every size the reader takes is decoded, up to 8192 x 8192: a tiny file can
// claim that much, so the target runs with a malloc limit above 200 MB.
#include <cstdio>

#include "image/jpeg.h"
#include "tests/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return readFuzzInput(data, size, [](FILE *file) {
        Cjpeg image;
        if (!image.loadFromStream(file, "fuzz.jpg"))
            return;
        // Both ends of every row the reader claims to own, so a short buffer
        // shows without summing 200 MB per input.
        unsigned sum = 0;
        for (int y = 0; y < image.height; ++y) {
            const unsigned char *row = image.data + static_cast<size_t>(y) * image.rowStride;
            sum += row[0] + row[image.rowStride - 1];
        }
        if (sum == 0xffffffffu)
            fputc(0, stderr);
    });
}
