// The track's synthesiser: renders the score to 44.1 kHz stereo floats.
#pragma once

#include <vector>

struct SStereo {
    std::vector<float> left;
    std::vector<float> right;
};

// The whole mix, before loudness normalisation; sample n plays at
// (n + kCodecDelay) / rate (tools/datagen/mix.h).
SStereo renderTrack();
