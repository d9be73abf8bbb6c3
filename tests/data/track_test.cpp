// The track as a player and a loudness meter see it: MP3, 44.1 kHz stereo,
// 150-152 s, the generator's loudness within 1 LU, true peak at most -1 dBTP, a finale louder
// than the tunnel, an end in silence, no DC offset, and a real stereo image.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/datafiles.h"
#include "app/timeline.h"
#include "music/samplerate.h"
#include "tests/support/command.h"
#include "tools/datagen/loudness.h"

namespace {

const char *const kTrack = datafile::g_music;

double numberAfter(const std::string &text, const std::string &key)
{
    const size_t at = text.rfind(key);
    if (at == std::string::npos)
        return NAN;
    return std::strtod(text.c_str() + at + key.size(), nullptr);
}

TEST(Track, IsStereoMp3AtTheSampleRateOfTheRightLength)
{
    const std::string info =
        runCommand(std::string("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels") +
                   " -show_entries format=duration -of default=noprint_wrappers=1 " + kTrack);
    EXPECT_NE(info.find("codec_name=mp3"), std::string::npos) << info;
    EXPECT_NE(info.find("sample_rate=" + std::to_string(kSampleRate)), std::string::npos) << info;
    EXPECT_NE(info.find("channels=2"), std::string::npos) << info;
    const double duration = numberAfter(info, "duration=");
    EXPECT_GE(duration, 150.0);
    EXPECT_LE(duration, 152.0);
}

// ffmpeg's loudness meter: a reading every 100 ms, then the summary.
struct SMeter {
    struct SReading {
        double t, momentary, shortTerm;
    };
    std::vector<SReading> readings;
    std::string summary;
};

const SMeter &meter()
{
    static const SMeter measured = [] {
        SMeter m;
        const std::string log = runCommand(std::string("ffmpeg -hide_banner -nostats -v verbose -i ") +
                                           kTrack + " -af ebur128=peak=true -f null - 2>&1");
        const std::regex reading(R"(t: *([0-9.]+) +TARGET:\S+ LUFS +M: *(-?[0-9.]+) S: *(-?[0-9.]+))");
        for (auto it = std::sregex_iterator(log.begin(), log.end(), reading); it != std::sregex_iterator();
             ++it)
            m.readings.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
        const size_t summary = log.rfind("Summary:");
        if (summary != std::string::npos)
            m.summary = log.substr(summary);
        return m;
    }();
    return measured;
}

// Mean short-term (3 s) loudness over the windows that lie inside [from, to],
// averaged as power.
double shortTermLoudness(double from, double to)
{
    double power = 0.0;
    int count = 0;
    for (const SMeter::SReading &r : meter().readings)
        if (r.t - 3.0 >= from && r.t <= to) {
            power += std::pow(10.0, r.shortTerm / 10.0);
            ++count;
        }
    return count ? 10.0 * std::log10(power / count) : NAN;
}

TEST(Track, MeetsTheLoudnessAndPeakTargets)
{
    const std::string &tail = meter().summary;
    ASSERT_FALSE(tail.empty());
    EXPECT_NEAR(numberAfter(tail, "I:"), kTrackLufs, 1.0) << tail;
    EXPECT_LE(numberAfter(tail, "Peak:"), -1.0) << tail;
}

// The finale's glow is the climax: at least 2 LU louder than the tunnel.
TEST(Track, LiftsIntoTheFinale)
{
    const double tunnel = shortTermLoudness(kTunnelStart, kBarrelsStart);
    const double glow = shortTermLoudness(kRoomStart + kRoomGlowFrom, kRoomFadeFrom);
    EXPECT_GE(glow - tunnel, 2.0) << "tunnel " << tunnel << " LUFS, glow " << glow << " LUFS";
}

TEST(Track, EndsInSilence)
{
    ASSERT_FALSE(meter().readings.empty());
    EXPECT_LT(meter().readings.back().momentary, -60.0);
}

TEST(Track, HasNoOffsetAndUsesBothChannels)
{
    FILE *pipe = popen((std::string("ffmpeg -v error -i ") + kTrack + " -f s16le -ac 2 -").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    double sum[2] = {0, 0}, square[2] = {0, 0}, side = 0, mid = 0;
    long frames = 0;
    int16_t buffer[2 * 4096];
    size_t got;
    while ((got = std::fread(buffer, sizeof(int16_t), 2 * 4096, pipe)) >= 2) {
        for (size_t i = 0; i + 1 < got; i += 2) {
            const double l = buffer[i] / 32768.0, r = buffer[i + 1] / 32768.0;
            sum[0] += l;
            sum[1] += r;
            square[0] += l * l;
            square[1] += r * r;
            mid += (l + r) * (l + r) / 4;
            side += (l - r) * (l - r) / 4;
            ++frames;
        }
    }
    pclose(pipe);
    ASSERT_GT(frames, 150L * kSampleRate);
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_LT(std::fabs(sum[ch] / frames), 1e-3) << "channel " << ch;
        EXPECT_GT(square[ch] / frames, 1e-4) << "channel " << ch;
    }
    // Neither channel much quieter than the other, and not the same signal twice.
    EXPECT_NEAR(10 * std::log10(square[0] / square[1]), 0.0, 3.0);
    EXPECT_GT(side / mid, 0.02);
}

}  // namespace
