// Small JPEG files for the reader's tests and the fuzz seeds, by the
// project's one encoder.
#pragma once

#include <cstddef>
#include <vector>

#include "image/jpeg_writer.h"

// components 1 (greyscale), 3 (RGB) or 4 (CMYK); pixel (x, y) gets a gradient so rows differ.
inline std::vector<unsigned char> makeJpeg(int width, int height, int components, int quality = 90)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * components);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                pixels[(static_cast<size_t>(y) * width + x) * components + c] =
                    static_cast<unsigned char>((x * 4 + y * 6 + c * 40) & 0xff);
    return encodeJpeg(pixels.data(), width, height, components, quality);
}

// Rewrites the frame header's size: a few bytes can claim any image size.
inline void setJpegSize(std::vector<unsigned char> &file, int width, int height)
{
    for (size_t i = 0; i + 9 < file.size(); ++i) {
        if (file[i] == 0xff && (file[i + 1] == 0xc0 || file[i + 1] == 0xc2)) {
            file[i + 5] = static_cast<unsigned char>(height >> 8);
            file[i + 6] = static_cast<unsigned char>(height & 0xff);
            file[i + 7] = static_cast<unsigned char>(width >> 8);
            file[i + 8] = static_cast<unsigned char>(width & 0xff);
            return;
        }
    }
}
