// Writers of the two image formats the demo reads; each file is written whole
// or not at all.
#pragma once

#include <string>

#include "tools/datagen/raster.h"

// Baseline colour JPEG, top row first; false with "PATH: reason" in `error`.
bool writeJpeg(const std::string &path, const CRaster &image, std::string &error, int quality = 90);
// Uncompressed TGA, bottom row first (descriptor origin bit clear), 24 or 32
// bits; false with "PATH: reason" in `error`.
bool writeTga(const std::string &path, const CRaster &image, bool withAlpha, std::string &error);
