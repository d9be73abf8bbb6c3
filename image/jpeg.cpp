// JPEG reader over libjpeg (version 62 interface). A file the library cannot
// decode is refused through a recovery point instead of ending the process.
#include "image/jpeg.h"

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include <jerror.h>
#include <jpeglib.h>

#include "app/messageboxes.h"
#include "image/limits.h"
#include "platform/platform.h"

namespace {
struct SErrorManager {
    jpeg_error_mgr standard;
    jmp_buf recovery;
};

// Prints the library's message as its standard manager would, then returns to
// the recovery point in loadFromStream.
void exitToRecovery(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<SErrorManager *>(info->err)->recovery, 1);
}

// Gives back what a failed decode took and reports the file, as not
// decodable or, when memory ran short, as that; always false.
bool refuse(jpeg_decompress_struct &info, JSAMPROW *rows, unsigned char *pixels, const char *path,
            bool outOfMemory = false)
{
    outOfMemory = outOfMemory || info.err->msg_code == JERR_OUT_OF_MEMORY;
    free(rows);
    free(pixels);
    jpeg_destroy_decompress(&info);
    showMessageBox(nullptr, outOfMemory ? EMessageBox::JpegOutOfMemory : EMessageBox::JpegNotDecoded, path);
    return false;
}
}  // namespace

Cjpeg::Cjpeg() : rowStride(0), width(0), height(0), bpp(0), data(nullptr)
{
}

Cjpeg::~Cjpeg()
{
    release();
}

void Cjpeg::release()
{
    free(data);
    data = nullptr;
}

bool Cjpeg::loadImage(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file) {
        showMessageBox(nullptr, EMessageBox::JpegNotOpened, path);
        return false;
    }
    bool loaded = loadFromStream(file, path);
    fclose(file);
    if (loaded) {
        std::cout << "Loading " << path << std::endl;
        std::cout << "Width: " << width << std::endl;
        std::cout << "Height: " << height << std::endl;
        std::cout << "bpp: " << bpp << std::endl;
        std::cout << std::endl;
    }
    return loaded;
}

bool Cjpeg::loadFromStream(FILE *file, const char *path)
{
    jpeg_decompress_struct info;
    SErrorManager errors;
    // Both are reached after a longjmp, so they live in memory, not registers.
    JSAMPROW *volatile rows = nullptr;
    unsigned char *volatile pixels = nullptr;

    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = exitToRecovery;
    if (setjmp(errors.recovery))
        return refuse(info, rows, pixels, path);

    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);

    // Refused from the header: a few bytes can claim an image of gigabytes.
    const bool supported = info.num_components == 1 || info.num_components == 3;
    const JDIMENSION largest = static_cast<JDIMENSION>(largestImageSide());
    if (!supported || info.image_width > largest || info.image_height > largest)
        return refuse(info, rows, pixels, path);
    jpeg_start_decompress(&info);
    if (info.output_components != info.num_components)
        return refuse(info, rows, pixels, path);

    const int stride = static_cast<int>(info.output_width) * info.num_components;
    const JDIMENSION rowCount = info.output_height;
    pixels = static_cast<unsigned char *>(malloc(static_cast<size_t>(stride) * rowCount));
    rows = static_cast<JSAMPROW *>(malloc(sizeof(JSAMPROW) * rowCount));
    if (!pixels || !rows)
        return refuse(info, rows, pixels, path, true);
    for (JDIMENSION i = 0; i < rowCount; ++i)
        rows[i] = pixels + static_cast<size_t>(i) * stride;

    JDIMENSION n = 0;
    while (info.output_scanline < info.output_height) {
        JDIMENSION got = jpeg_read_scanlines(&info, rows + n, info.output_height - n);
        // Only a suspending source returns no rows; ours never should.
        if (got == 0)
            return refuse(info, rows, pixels, path);
        n += got;
    }
    free(rows);
    rows = nullptr;
    const int decodedWidth = static_cast<int>(info.output_width);
    const int decodedBpp = 8 * info.output_components;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    release();
    data = pixels;
    rowStride = stride;
    width = decodedWidth;
    height = static_cast<int>(rowCount);
    bpp = decodedBpp;
    return true;
}
