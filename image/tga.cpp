// Uncompressed 24/32-bit TGA reader. Sizes are checked in 64 bits against the
// bytes left in the file, and against the largest texture, before the pixel
// buffer is allocated.
#include "image/tga.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/messageboxes.h"
#include "image/limits.h"
#include "image/stream.h"
#include "image/tga_header.h"

namespace {
void reportCorrupt()
{
    showMessageBox(nullptr, EMessageBox::TgaCorrupt);
}
}  // namespace

CTGA::CTGA() : data(nullptr), bpp(0), width(0), height(0), format(0)
{
}

CTGA::~CTGA()
{
    free(data);
}

bool CTGA::loadImage(const char *path)
{
    fileName = path;
    FILE *file = fopen(path, "rb");
    if (!file)
        return false;
    bool loaded = loadFromStream(file, path);
    fclose(file);
    return loaded;
}

bool CTGA::loadFromStream(FILE *file, const char *path)
{
    fileName = path;
    const int64_t left = bytesLeft(file);

    unsigned char bytes[kTgaHeaderSize];
    if (fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
        reportCorrupt();
        return false;
    }
    const STgaHeader header = decodeTgaHeader(bytes);
    width = header.width;
    height = header.height;
    bpp = header.depth;

    GLenum pixelFormat;
    if (bpp == 24) {
        pixelFormat = GL_RGB;
    } else if (bpp == 32) {
        pixelFormat = GL_RGBA;
    } else {
        showMessageBox(nullptr, EMessageBox::TgaDepth);
        return false;
    }

    const int pixelSize = bpp / 8;
    const uint64_t size = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * pixelSize;
    const int largest = largestImageSide();
    // A stream that cannot tell its size cannot bound the allocation: refused too.
    const bool bytesThere = left >= 0 && static_cast<uint64_t>(left) >= kTgaHeaderSize + size;
    if (width > largest || height > largest || !bytesThere) {
        reportCorrupt();
        return false;
    }

    // An image with no pixels loads, empty; malloc(0) may give null.
    unsigned char *pixels = static_cast<unsigned char *>(malloc(size > 0 ? size : 1));
    // A file whose size checked out is not corrupt when memory runs short.
    if (!pixels) {
        showMessageBox(nullptr, EMessageBox::TgaOutOfMemory, path);
        return false;
    }
    if (fread(pixels, 1, size, file) != size) {
        free(pixels);
        reportCorrupt();
        return false;
    }
    for (uint64_t i = 0; i < size; i += pixelSize) {
        unsigned char blue = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = blue;
    }

    free(data);
    data = pixels;
    format = pixelFormat;
    return true;
}
