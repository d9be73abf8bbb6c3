// The generator's pictures as JPEG and TGA files, each encoded in memory and
// then written to disk in one piece.
#include "tools/datagen/imagefiles.h"

#include <array>
#include <vector>

#include "image/jpeg_writer.h"
#include "image/tga_header.h"
#include "tools/output/whole_file.h"

namespace {
// Clamps to 0..1 and rounds to the nearest of 256 levels: 0.5 becomes 128.
unsigned char toByte(float v)
{
    const float c = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<unsigned char>(c * 255.0f + 0.5f);
}
}  // namespace

bool writeJpeg(const std::string &path, const CRaster &image, std::string &error, int quality)
{
    std::vector<unsigned char> rgb;
    // Three bytes a pixel, top row first; the first cast makes the whole product size_t.
    rgb.reserve(size_t(image.width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const SColor &c = image.at(x, y);
            rgb.push_back(toByte(c.r));
            rgb.push_back(toByte(c.g));
            rgb.push_back(toByte(c.b));
        }
    }
    const std::vector<unsigned char> bytes = encodeJpeg(rgb.data(), image.width, image.height, 3, quality);
    // Only writeWholeFile fills error.
    return writeWholeFile(path, bytes.data(), bytes.size(), error);
}

// Rows go bottom to top, each pixel as blue, green, red, then alpha if asked: the order an
// uncompressed TGA with its origin bit clear holds.
bool writeTga(const std::string &path, const CRaster &image, bool withAlpha, std::string &error)
{
    STgaHeader header;
    header.width = image.width;
    header.height = image.height;
    // A pixel is 32 bits with 8 of them alpha, or 24 with none.
    header.depth = withAlpha ? 32 : 24;
    header.alphaBits = withAlpha ? 8 : 0;
    const std::array<unsigned char, kTgaHeaderSize> head = encodeTgaHeader(header);
    std::vector<unsigned char> out(head.begin(), head.end());
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const SColor &c = image.at(x, y);
            out.push_back(toByte(c.b));
            out.push_back(toByte(c.g));
            out.push_back(toByte(c.r));
            if (withAlpha)
                out.push_back(toByte(c.a));
        }
    }
    return writeWholeFile(path, out.data(), out.size(), error);
}
