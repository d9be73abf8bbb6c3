// Scaling a captured frame to another picture size: a Lanczos filter (three
// lobes), the 4:3 shape kept with black bars where the size's shape differs.
#pragma once

#include <atomic>
#include <vector>

#include "platform/letterbox.h"

class CPictureScaler {
public:
    CPictureScaler(int sourceWidth, int sourceHeight, int width, int height);

    // rgba: the frame as GL reads it, bottom row first; rgb: width x height x 3
    // bytes, top row first. False when `cancel` (may be null) was set.
    bool scale(const unsigned char *rgba, unsigned char *rgb,
               const std::atomic<bool> *cancel = nullptr) const;

    int width;
    int height;
    SLetterbox box;  // where the picture lands; the rest is black

private:
    // For each output pixel along one axis: the first source pixel it reads
    // and one weight per pixel from there on.
    struct SAxis {
        int taps = 0;
        std::vector<int> first;
        std::vector<float> weights;  // taps per output pixel
    };
    static SAxis makeAxis(int sourceSize, int size);

    int sourceWidth;
    int sourceHeight;
    SAxis across;
    SAxis down;
};
