// PNG files of captured frames, each written whole or not at all.
#include "tools/capture/image_out.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <vector>

#include "tools/capture/scale.h"
#include "tools/output/whole_file.h"

namespace {
// Rows between two looks at `cancel`: a large picture still stops at once.
const int kRowsBetweenChecks = 16;

void writeBytes(png_structp png, png_bytep data, png_size_t size)
{
    if (!static_cast<CWholeFile *>(png_get_io_ptr(png))->write(data, size))
        png_error(png, "write");
}

void flushNothing(png_structp)
{
}

// libpng's default would print to stderr; the file's own error says it all.
void quietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void quietWarning(png_structp, png_const_charp)
{
}

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// rows: one pointer per row, top row first; channels 3 (RGB) or 4 (RGBA,
// whose fourth byte is dropped). False when cancelled.
bool writeRows(png_structp png, png_infop info, const unsigned char *const *rows, int width, int height,
               int channels, EPngCompression compression, const std::atomic<bool> *cancel)
{
    if (compression == EPngCompression::Fast) {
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
    for (int y = 0; y < height; y++) {
        png_write_row(png, rows[y]);
        if (y % kRowsBetweenChecks == 0 && cancelled(cancel))
            return false;
    }
    png_write_end(png, nullptr);
    return true;
}

bool writePng(const std::string &path, const unsigned char *const *rows, int width, int height, int channels,
              EPngCompression compression, const std::atomic<bool> *cancel, std::string &error)
{
    CWholeFile file(path);
    if (!file.open(error))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // A write that failed has its reason; libpng's own failures are memory.
        error = describeFailure(path, file.failureCode() != 0 ? file.failureCode() : ENOMEM);
        file.discard();
        return false;
    }
    png_set_write_fn(png, &file, writeBytes, flushNothing);
    if (!writeRows(png, info, rows, width, height, channels, compression, cancel)) {
        png_destroy_write_struct(&png, &info);
        error = path + ": stopped";
        return false;
    }
    png_destroy_write_struct(&png, &info);
    return file.commit(error);
}
}  // namespace

bool writeRgbPng(const std::string &path, const unsigned char *rgb, int width, int height,
                 EPngCompression compression, std::string &error)
{
    std::vector<const unsigned char *> rows(height);
    for (int y = 0; y < height; y++)
        rows[y] = rgb + static_cast<size_t>(y) * width * 3;
    return writePng(path, rows.data(), width, height, 3, compression, nullptr, error);
}

bool writeFramePng(const std::string &path, const unsigned char *rgba, int width, int height,
                   const CPictureScaler *scaler, EPngCompression compression, const std::atomic<bool> *cancel,
                   std::string &error)
{
    if (scaler) {
        std::vector<unsigned char> rgb(static_cast<size_t>(scaler->width) * scaler->height * 3);
        if (!scaler->scale(rgba, rgb.data(), cancel)) {
            error = path + ": stopped";
            return false;
        }
        std::vector<const unsigned char *> rows(scaler->height);
        for (int y = 0; y < scaler->height; y++)
            rows[y] = rgb.data() + static_cast<size_t>(y) * scaler->width * 3;
        return writePng(path, rows.data(), scaler->width, scaler->height, 3, compression, cancel, error);
    }
    // Straight from the frame: rows taken bottom up, so no copy is needed.
    std::vector<const unsigned char *> rows(height);
    for (int y = 0; y < height; y++)
        rows[y] = rgba + static_cast<size_t>(height - 1 - y) * width * 4;
    return writePng(path, rows.data(), width, height, 4, compression, cancel, error);
}
