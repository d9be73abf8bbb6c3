// The buses the instruments play into: the dry mix, the sends to the reverb
// and the delay, and the kick's ducking of the pads and the bass.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "tools/datagen/dsp.h"

// Samples encoded ahead of the music so that it starts in time after decoding
// (the encoder's and the decoder's delays together).
const int kCodecDelay = 1105;

// A stereo bus; out-of-range samples are dropped.
struct SBus {
    std::vector<float> l, r;
    explicit SBus(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
    void add(long i, float v, float pan)
    {
        if (i < 0 || size_t(i) >= l.size())
            return;
        // Constant-power pan, -1 left .. +1 right; a note keeps its pan, so the
        // gains are worked out again only when it changes.
        if (pan != lastPan) {
            const float a = (pan + 1.0f) * 0.25f * float(kPi);
            gainL = std::cos(a);
            gainR = std::sin(a);
            lastPan = pan;
        }
        l[size_t(i)] += v * gainL;
        r[size_t(i)] += v * gainR;
    }
    // Left and right as they are, no pan.
    void addStereo(long i, float left, float right)
    {
        if (i < 0 || size_t(i) >= l.size())
            return;
        l[size_t(i)] += left;
        r[size_t(i)] += right;
    }

private:
    float lastPan = 2.0f, gainL = 0, gainR = 0;
};

struct SMix {
    size_t total;
    SBus dry, reverb, delay;
    std::vector<float> pump;  // gain of the ducked parts, 1 away from kicks

    SMix();
    // Sample n plays at (n + kCodecDelay) / rate.
    long sampleAt(double seconds) const { return long(std::lround(seconds * kSampleRate)) - kCodecDelay; }
    float pumpAt(long i) const { return i >= 0 && size_t(i) < total ? pump[size_t(i)] : 1.0f; }
    // Adds another mix's buses to this one's (the effects after them are linear).
    void absorb(const SMix &other);
};
