// Builds TGA files byte by byte for the reader's tests and the fuzz seeds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/tga_header.h"

// The header with the given size and depth, then `pixels` as they are.
inline std::vector<unsigned char> makeTga(int width, int height, int depth,
                                          const std::vector<unsigned char> &pixels)
{
    STgaHeader header;
    header.width = width;
    header.height = height;
    header.depth = depth;
    const auto head = encodeTgaHeader(header);
    std::vector<unsigned char> file(kTgaHeaderSize + pixels.size());
    std::copy(head.begin(), head.end(), file.begin());
    for (size_t i = 0; i < pixels.size(); ++i)
        file[kTgaHeaderSize + i] = pixels[i];
    return file;
}

// A width x height image whose pixel k holds the bytes k*depth/8 + 0, 1, 2 (, 3).
inline std::vector<unsigned char> makeCountingTga(int width, int height, int depth)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * (depth / 8));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i);
    return makeTga(width, height, depth, pixels);
}
