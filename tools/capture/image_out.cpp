// PNG files of captured frames and the contact sheet, each written whole or not at all.
#include "tools/capture/image_out.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>

#include "tools/capture/scale.h"

namespace {
// rows: one pointer per row, top row first; channels 3 (RGB) or 4 (RGBA,
// whose fourth byte is dropped).
bool writePng(const std::string &path, const unsigned char *const *rows, int width, int height,
              int channels, EPngCompression compression)
{
    const std::string partial = path + ".part";
    FILE *file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(partial.c_str());
        return false;
    }
    png_init_io(png, file);
    if (compression == EPngCompression::kFast) {
        // One cheap filter, zlib's quickest level, runs only: a seventh of the
        // time of the defaults on the demo's frames, files a fifth larger.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_level(png, 1);
        png_set_compression_strategy(png, Z_RLE);
    }
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (channels == 4)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < height; y++)
        png_write_row(png, rows[y]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    const bool closed = std::fclose(file) == 0;
    if (!closed || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

bool writeRgbPng(const std::string &path, const std::vector<unsigned char> &rgbTopDown, int width,
                 int height, EPngCompression compression)
{
    std::vector<const unsigned char *> rows(height);
    for (int y = 0; y < height; y++)
        rows[y] = rgbTopDown.data() + static_cast<size_t>(y) * width * 3;
    return writePng(path, rows.data(), width, height, 3, compression);
}
}  // namespace

bool writeFramePng(const std::string &path, const unsigned char *rgba, int width, int height,
                   const CPictureScaler *scaler, EPngCompression compression)
{
    if (scaler) {
        std::vector<unsigned char> rgb(static_cast<size_t>(scaler->width) * scaler->height * 3);
        scaler->scale(rgba, rgb.data());
        return writeRgbPng(path, rgb, scaler->width, scaler->height, compression);
    }
    // Straight from the frame: rows taken bottom up, so no copy is needed.
    std::vector<const unsigned char *> rows(height);
    for (int y = 0; y < height; y++)
        rows[y] = rgba + static_cast<size_t>(height - 1 - y) * width * 4;
    return writePng(path, rows.data(), width, height, 4, compression);
}

bool writeContactSheet(const std::string &path, const std::vector<std::vector<unsigned char>> &frames,
                       int width, int height, int shrink, int columns)
{
    const int cellW = width / shrink, cellH = height / shrink;
    const int count = static_cast<int>(frames.size());
    const int rows = (count + columns - 1) / columns;
    const int cols = count < columns ? count : columns;
    const int sheetW = cols * cellW, sheetH = rows * cellH;
    std::vector<unsigned char> sheet(static_cast<size_t>(sheetW) * sheetH * 3, 0);
    for (int i = 0; i < count; i++) {
        const unsigned char *rgba = frames[i].data();
        const int ox = (i % columns) * cellW, oy = (i / columns) * cellH;
        for (int cy = 0; cy < cellH; cy++) {
            for (int cx = 0; cx < cellW; cx++) {
                // Box filter over the shrink x shrink block; source rows are bottom first.
                unsigned sum[3] = {0, 0, 0};
                for (int sy = 0; sy < shrink; sy++) {
                    const int row = height - 1 - (cy * shrink + sy);
                    const unsigned char *p = rgba + (static_cast<size_t>(row) * width + cx * shrink) * 4;
                    for (int sx = 0; sx < shrink; sx++, p += 4)
                        for (int c = 0; c < 3; c++)
                            sum[c] += p[c];
                }
                unsigned char *dst = sheet.data() + (static_cast<size_t>(oy + cy) * sheetW + ox + cx) * 3;
                for (int c = 0; c < 3; c++)
                    dst[c] = static_cast<unsigned char>(sum[c] / (shrink * shrink));
            }
        }
    }
    return writeRgbPng(path, sheet, sheetW, sheetH, EPngCompression::kSmall);
}
