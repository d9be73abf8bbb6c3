// The one JPEG encoder of the project, over libjpeg's compressor into memory.
#include "image/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {
// One sample per pixel is greyscale, three is RGB, and any other count is treated as CMYK.
J_COLOR_SPACE colourSpaceOf(int components)
{
    return components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
}
}  // namespace

std::vector<unsigned char> encodeJpeg(const unsigned char *pixels, int width, int height, int components,
                                      int quality)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char *bytes = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the output buffer itself, updating bytes and size; both are
    // final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = colourSpaceOf(components);
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before it, and
    // quality after it.
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to baseline-compatible values.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * components;
    while (info.next_scanline < info.image_height) {
        // libjpeg takes rows as writable pointers but only reads them.
        JSAMPROW row = const_cast<unsigned char *>(pixels + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The memory destination's buffer belongs to the caller, so it is copied out and then freed.
    std::vector<unsigned char> encoded(bytes, bytes + size);
    std::free(bytes);
    return encoded;
}
