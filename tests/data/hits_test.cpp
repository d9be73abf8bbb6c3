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
#include "music/samplerate.h"
#include "tests/support/onsets.h"

namespace {

const int kRate = kSampleRate;

std::vector<int16_t> decodeMono()
{
    std::vector<int16_t> samples;
    FILE *pipe =
        popen((std::string("ffmpeg -v error -i ") + datafile::g_music + " -ac 1 -f s16le -").c_str(), "r");
    if (!pipe)
        return samples;
    int16_t buffer[8192];
    size_t got;
    while ((got = std::fread(buffer, sizeof(int16_t), 8192, pipe)) > 0)
        samples.insert(samples.end(), buffer, buffer + got);
    pclose(pipe);
    return samples;
}

TEST(Hits, EveryFlashLandsOnAnOnsetWithin5Ms)
{
    const std::vector<int16_t> track = decodeMono();
    ASSERT_GT(track.size(), 150u * kRate);
    const COnsets onsets(track, kRate);
    std::ifstream file(datafile::g_timer);
    float flash;
    int count = 0;
    while (file >> flash) {
        ++count;
        const COnsets::SOnset hit = onsets.nearest(flash, 0.03);
        EXPECT_GT(hit.rise, 3.0) << "no clear hit near the flash at " << flash << " s";
        EXPECT_LE(std::fabs(hit.t - flash), 0.005)
            << "flash at " << flash << " s, onset at " << hit.t << " s";
    }
    EXPECT_GT(count, 20);
}

}  // namespace
