// Where hits start in decoded sound: the moment where the energy of the
// sample-to-sample change (the sound's high end) over the next 5 ms rises
// the most above that of the 15 ms before it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class COnsets {
public:
    struct SOnset {
        double t;     // seconds
        double rise;  // how many times the energy rises there
    };

    COnsets(const std::vector<int16_t> &mono, int sampleRate) : rate(sampleRate), sums(1, 0.0)
    {
        sums.reserve(mono.size() + 1);
        int previous = 0;
        for (int16_t v : mono) {
            const double change = v - previous;
            previous = v;
            sums.push_back(sums.back() + change * change);
        }
    }

    // The sharpest onset within `reach` seconds of t, to a tenth of a millisecond.
    SOnset nearest(double t, double reach) const
    {
        SOnset best = {t, 0.0};
        const int steps = static_cast<int>(reach * 10000.0);
        for (int step = -steps; step <= steps; ++step) {
            const double at = t + step / 10000.0;
            const double rise = meanEnergy(at, at + 0.005) / meanEnergy(at - 0.015, at);
            if (rise > best.rise)
                best = {at, rise};
        }
        return best;
    }

private:
    double meanEnergy(double t0, double t1) const
    {
        const size_t last = sums.size() - 1;
        const size_t a = std::min(last, static_cast<size_t>(std::max(0.0, t0 * rate)));
        const size_t b = std::min(last, static_cast<size_t>(std::max(0.0, t1 * rate)));
        return (1.0 + sums[b] - sums[a]) / static_cast<double>(std::max<size_t>(1, b - a));
    }

    int rate;
    std::vector<double> sums;
};
