// The one JPEG encoder of the project, over libjpeg: the generator's pictures
// and the tests' files.
#pragma once

#include <vector>

// A baseline JPEG of 8-bit samples, rows packed and top row first, with
// `components` samples a pixel: 1 greyscale, 3 RGB or 4 CMYK. In memory the
// compressor's only failure is running out of it, which libjpeg's standard
// error manager reports and ends the program on.
std::vector<unsigned char> encodeJpeg(const unsigned char *pixels, int width, int height, int components,
                                      int quality);
