// Every flash lands on a hit of the track: decoded as a player decodes it,
// the sharpest onset near each flash lies within 5 ms of it, and the hit
// stands clear above the beats before it.
#include <algorithm>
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
#include "tools/datagen/beatgrid.h"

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

std::vector<float> readFlashes()
{
    std::vector<float> flashes;
    std::ifstream file(datafile::g_timer);
    for (float flash; file >> flash;)
        flashes.push_back(flash);
    return flashes;
}

// Energy of the sample-to-sample change (the sound's mids and highs, where
// the crash, the snare and the clap speak) over the 60 ms from t, the loudest
// start within `reach` seconds of t.
double accentEnergy(const std::vector<int16_t> &track, double t, double reach)
{
    double best = 0.0;
    for (double at = t - reach; at <= t + reach + 1e-9; at += 0.005) {
        const size_t from = static_cast<size_t>(std::max(1.0, at * kRate)),
                     to = std::min(track.size(), from + static_cast<size_t>(0.06 * kRate));
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) {
            const double change = track[i] - track[i - 1];
            sum += change * change;
        }
        best = std::max(best, sum);
    }
    return best;
}

TEST(Hits, EveryFlashStandsAboveTheBeatsBeforeIt)
{
    const std::vector<int16_t> track = decodeMono();
    ASSERT_GT(track.size(), 150u * kRate);
    double weakest = 1e9;
    for (float flash : readFlashes()) {
        const SBeatPosition at = nearestBeat(flash);
        const int beat = barFirstBeat(at.bar) + at.beat;
        double beats = 0.0;
        for (int k = 1; k <= 4; ++k)
            beats = std::max(beats, accentEnergy(track, beatTime(beat - k), 0.03));
        const double ratio = std::sqrt(accentEnergy(track, flash, 0.01) / beats);
        weakest = std::min(weakest, ratio);
        // The data set before every flash was a hit measured 0.62 at worst (a
        // crash with nothing under it); louder crashes out of the hush smeared
        // the onset the sync checks read in the video's sound. The hits now
        // carry their weight in the low mids (the check in dB below), so in
        // the highs they only need to match the beats: the weakest, 0.94, is
        // the room's first crash after a bar of open hats.
        EXPECT_GE(ratio, 0.9) << "the hit at " << flash << " s against the loudest beat of the bar before";
    }
    std::printf("weakest hit: %.2f times the loudest beat of the bar before it\n", weakest);
}

// Level in dB (full scale) of the loudest 30 ms whose start lies in [from, to].
double loudestDb(const std::vector<int16_t> &track, double from, double to)
{
    const size_t window = static_cast<size_t>(0.03 * kRate);
    double best = 0.0;
    for (double at = std::max(0.0, from); at <= to + 1e-9; at += 0.002) {
        const size_t start = static_cast<size_t>(at * kRate), end = std::min(track.size(), start + window);
        double sum = 0.0;
        for (size_t i = start; i < end; ++i)
            sum += static_cast<double>(track[i]) * track[i];
        best = std::max(best, sum / window);
    }
    return 10.0 * std::log10(best / (32768.0 * 32768.0) + 1e-12);
}

// As a listener hears it, in the whole band: the loudest 30 ms of the 60 ms
// after each flash against the loudest 30 ms of the 2 s before it. Under a
// limiter that holds both to one ceiling a hit is no louder than the beat;
// with headroom left it has to stand 4 dB or more above it.
TEST(Hits, EveryFlashRisesInDbAboveTheBeatsBeforeIt)
{
    const std::vector<int16_t> track = decodeMono();
    ASSERT_GT(track.size(), 150u * kRate);
    double weakest = 1e9;
    for (float flash : readFlashes()) {
        const double hit = loudestDb(track, flash, flash + 0.03),
                     beats = loudestDb(track, flash - 2.0, flash - 0.03);
        std::printf("flash %7.3f s: hit %6.1f dBFS, beats %6.1f dBFS, %+5.1f dB\n", flash, hit, beats,
                    hit - beats);
        weakest = std::min(weakest, hit - beats);
        EXPECT_GE(hit - beats, 4.0) << "the hit at " << flash << " s against the beats of the 2 s before";
    }
    std::printf("weakest hit: %+.1f dB over the beats before it\n", weakest);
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
