// The synthesiser's building blocks: noise, a filter, band-limited
// oscillators and an envelope. Inline, since each runs once per sample.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "mesh/pi.h"
#include "tools/datagen/beatgrid.h"

const float kFs = float(kSampleRate);

// Cheap tanh-like saturation (exact at 0, flat beyond +-3).
inline float softClip(float x)
{
    if (x > 3.0f)
        return 1.0f;
    if (x < -3.0f)
        return -1.0f;
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

inline float midiHz(float note)
{
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// Deterministic white noise.
class CNoise {
public:
    explicit CNoise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state;
};

// Topology-preserving state-variable filter (stable under fast cutoff changes).
class CSvf {
public:
    void set(float cutoff, float q)
    {
        cutoff = std::max(20.0f, std::min(cutoff, kFs * 0.45f));
        g = std::tan(float(kPi) * cutoff / kFs);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
    }
    // Returns low-pass; band and high are left in the members.
    float process(float x)
    {
        const float v3 = x - ic2;
        const float v1 = a1 * (ic1 + g * v3);
        const float v2 = ic2 + g * v1;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        band = v1;
        high = x - k * v1 - v2;
        return v2;
    }
    float band = 0, high = 0;

private:
    float g = 0, k = 1, a1 = 1, ic1 = 0, ic2 = 0;
};

// PolyBLEP correction for a discontinuity at phase 0.
inline float polyBlep(float t, float dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class CSaw {
public:
    explicit CSaw(float startPhase = 0) : phase(startPhase) {}
    float next(float hz)
    {
        const float dt = hz / kFs;
        const float v = 2.0f * phase - 1.0f - polyBlep(phase, dt);
        phase += dt;
        if (phase >= 1.0f)
            phase -= 1.0f;
        return v;
    }

private:
    float phase;
};

class CSquare {
public:
    float next(float hz)
    {
        const float dt = hz / kFs;
        float v = phase < 0.5f ? 1.0f : -1.0f;
        v += polyBlep(phase, dt);
        float shifted = phase + 0.5f;
        if (shifted >= 1.0f)
            shifted -= 1.0f;
        v -= polyBlep(shifted, dt);
        phase += dt;
        if (phase >= 1.0f)
            phase -= 1.0f;
        return v;
    }

private:
    float phase = 0;
};

// Attack, exponential decay to a sustain level, release after the gate: stepped
// sample by sample, with no exponential per sample.
class CEnvelope {
public:
    CEnvelope(float length, float attack, float decay, float sustainLevel, float release)
        : gate(long(length * kFs)), attackStep(1.0f / (attack * kFs)),
          decayCoef(std::exp(-1.0f / (decay * kFs))), releaseCoef(std::exp(-1.0f / (release * kFs))),
          sustain(sustainLevel)
    {
    }
    float next()
    {
        float level;
        if (rising) {
            above += attackStep;
            if (above >= 1.0f) {
                above = 1.0f;
                rising = false;
            }
            level = above;
        } else {
            above *= decayCoef;
            level = sustain + (1.0f - sustain) * above;
        }
        if (n >= gate)
            tail *= releaseCoef;
        ++n;
        return level * tail;
    }

private:
    long gate, n = 0;
    float attackStep, decayCoef, releaseCoef, sustain;
    float above = 0, tail = 1;
    bool rising = true;
};
