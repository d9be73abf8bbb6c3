// Fuzz target: the TGA reader on arbitrary bytes.
#include "image/tga.h"
#include "tests/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return readFuzzInput(data, size, [](FILE *file) {
        CTGA image;
        if (!image.loadFromStream(file, "fuzz.tga"))
            return;
        // Touch every byte the reader claims to own, so a short buffer shows.
        const size_t bytes = static_cast<size_t>(image.width) * image.height * (image.bpp / 8);
        unsigned sum = 0;
        for (size_t i = 0; i < bytes; ++i)
            sum += image.data[i];
        if (sum == 0xffffffffu)
            fputc(0, stderr);
    });
}
