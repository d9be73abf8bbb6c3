// Every flash lands on a hit of the track: decoded as a player decodes it,
// the sharpest onset near each flash lies within 5 ms of it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/datafiles.h"

namespace {

const int kRate = 44100;

// Running sums of the squared sample-to-sample change of the mono track (its
// high end, where a hit starts).
std::vector<double> changeEnergy()
{
    std::vector<double> sums(1, 0.0);
    FILE *pipe =
        popen((std::string("ffmpeg -v error -i ") + datafile::g_music + " -ac 1 -f s16le -").c_str(), "r");
    if (!pipe)
        return sums;
    int16_t buffer[8192];
    int previous = 0;
    size_t got;
    while ((got = std::fread(buffer, sizeof(int16_t), 8192, pipe)) > 0)
        for (size_t i = 0; i < got; ++i) {
            const double change = buffer[i] - previous;
            previous = buffer[i];
            sums.push_back(sums.back() + change * change);
        }
    pclose(pipe);
    return sums;
}

double meanEnergy(const std::vector<double> &sums, double t0, double t1)
{
    const size_t last = sums.size() - 1;
    const size_t a = std::min(last, static_cast<size_t>(std::max(0.0, t0 * kRate)));
    const size_t b = std::min(last, static_cast<size_t>(std::max(0.0, t1 * kRate)));
    return (1.0 + sums[b] - sums[a]) / static_cast<double>(std::max<size_t>(1, b - a));
}

TEST(Hits, EveryFlashLandsOnAnOnsetWithin5Ms)
{
    const std::vector<double> sums = changeEnergy();
    ASSERT_GT(sums.size(), 150u * kRate);
    std::ifstream file(datafile::g_timer);
    float flash;
    int count = 0;
    while (file >> flash) {
        ++count;
        // Where 5 ms of sound rise the most above the 15 ms before them.
        double onset = 0.0, rise = 0.0;
        for (int step = -300; step <= 300; ++step) {
            const double t = flash + step / 10000.0;
            const double ratio = meanEnergy(sums, t, t + 0.005) / meanEnergy(sums, t - 0.015, t);
            if (ratio > rise) {
                rise = ratio;
                onset = t;
            }
        }
        EXPECT_GT(rise, 3.0) << "no clear hit near the flash at " << flash << " s";
        EXPECT_LE(std::fabs(onset - flash), 0.005)
            << "flash at " << flash << " s, onset at " << onset << " s";
    }
    EXPECT_GT(count, 20);
}

}  // namespace
