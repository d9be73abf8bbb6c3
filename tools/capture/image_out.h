// PNG output of captured frames (RGBA, bottom row first, as GL reads them).
// Every file is written under a temporary name and renamed when complete, so
// a stopped capture never leaves half a picture behind.
#pragma once

#include <string>
#include <vector>

class CPictureScaler;

// Fast to write (what a folder of every frame needs), or small.
enum class EPngCompression { kFast, kSmall };

// Upright, as the frame is, or scaled to the scaler's size when one is given.
bool writeFramePng(const std::string &path, const unsigned char *rgba, int width, int height,
                   const CPictureScaler *scaler, EPngCompression compression);

// Several frames, each scaled down by `shrink`, side by side in rows of `columns`.
bool writeContactSheet(const std::string &path, const std::vector<std::vector<unsigned char>> &frames,
                       int width, int height, int shrink, int columns);
