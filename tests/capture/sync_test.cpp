// Picture and sound of a written video line up. The flashes are written from
// the track's score, so each one sits on a beat; for flashes whose beat has a
// clean drum hit, the first white frame and the hit's onset, both found by
// decoding the file as a viewer's player would, lie within one frame period.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "music/samplerate.h"
#include "tests/support/onsets.h"
#include "tools/capture/child.h"
#include "tools/datagen/beatgrid.h"
#include "tools/datagen/score.h"

namespace {
const int kFps = 30;
const int kWidth = 160;
const int kHeight = 120;
const int kRate = kSampleRate;

// Flash times that land on a drum hit with nothing building up to it (fills,
// risers and rolls blur an onset; a crash with its kick is a clean one).
std::vector<double> flashesOnDrumHits(size_t count)
{
    std::ifstream file("data/flashpoints");
    std::vector<double> chosen;
    float t;
    while (chosen.size() < count && file >> t) {
        const SBeatPosition at = nearestBeat(t);
        if (at.bar < 1 || std::fabs(at.offset) > 1e-3)
            continue;
        const SBarPlan bar = planBar(at.bar);
        const SBarPlan before = planBar(at.bar - 1);
        const int inBar = at.beat;
        const bool drum = onBeat(bar.kickBeats, inBar) || (bar.snare && inBar % 2 == 1);
        const bool blurred =
            bar.fillBeat >= 0 || bar.riserBeats > 0 || bar.snareRoll ||
            (inBar == 0 && (before.fillBeat >= 0 || before.riserBeats > 0 || before.snareRoll));
        if (drum && !blurred)
            chosen.push_back(t);
    }
    return chosen;
}

template <typename T> std::vector<T> decode(const std::vector<std::string> &argv)
{
    CChildProcess ffmpeg;
    std::string error;
    std::vector<T> data;
    if (!ffmpeg.start(argv, CChildProcess::EPipe::FromStdout, error)) {
        ADD_FAILURE() << error;
        return data;
    }
    std::vector<char> bytes;
    char buffer[1 << 16];
    ssize_t got;
    while ((got = ffmpeg.read(buffer, sizeof buffer)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    EXPECT_TRUE(ffmpeg.finish()) << ffmpeg.lastErrorLine();
    data.resize(bytes.size() / sizeof(T));
    std::copy(bytes.begin(), bytes.begin() + data.size() * sizeof(T), reinterpret_cast<char *>(data.data()));
    return data;
}

class VideoSync : public testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/fjolbar-sync-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
    }
    void TearDown() override
    {
        unlink(video().c_str());
        rmdir(folder.c_str());
    }
    std::string video() const { return folder + "/sync.mp4"; }

    std::string folder;
};

TEST_F(VideoSync, FlashesLieOnTheirDrumHitsInTheWrittenFile)
{
    const std::vector<double> flashes = flashesOnDrumHits(3);
    ASSERT_EQ(flashes.size(), 3u);
    const double until = flashes.back() + 0.5;

    CChildProcess capture;
    std::string error;
    ASSERT_TRUE(capture.start({FJOLBAR_CAPTURE, "--video", video(), "--until", std::to_string(until), "--fps",
                               std::to_string(kFps), "--size",
                               std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                              CChildProcess::EPipe::NoPipe, error))
        << error;
    ASSERT_TRUE(capture.finish()) << capture.lastErrorLine();

    const std::vector<uint8_t> grey =
        decode<uint8_t>({"ffmpeg", "-v", "error", "-i", video(), "-f", "rawvideo", "-pix_fmt", "gray", "-"});
    const std::vector<int16_t> sound =
        decode<int16_t>({"ffmpeg", "-v", "error", "-i", video(), "-vn", "-ac", "1", "-ar",
                         std::to_string(kRate), "-f", "s16le", "-"});
    const size_t frameBytes = static_cast<size_t>(kWidth) * kHeight;
    std::vector<double> brightness(grey.size() / frameBytes);
    for (size_t k = 0; k < brightness.size(); ++k) {
        double sum = 0.0;
        for (size_t i = 0; i < frameBytes; ++i)
            sum += grey[k * frameBytes + i];
        brightness[k] = sum / frameBytes;
    }
    ASSERT_EQ(brightness.size(), static_cast<size_t>(std::floor(until * kFps)) + 1);
    const COnsets onsets(sound, kRate);

    const double period = 1.0 / kFps;
    for (double flash : flashes) {
        SCOPED_TRACE(testing::Message() << "flash at " << flash << " s");
        // The white frames near the flash, as the viewer sees them.
        std::vector<double> white;
        for (long k = std::lround((flash - 0.1) * kFps); k <= std::lround((flash + 0.1) * kFps); ++k)
            if (brightness[k] >= 250.0)
                white.push_back(k * period);
        ASSERT_FALSE(white.empty());
        EXPECT_LT(brightness[std::lround((flash - 0.1) * kFps)], 250.0);
        // The hit's onset: where the sound's high end jumps the most.
        const COnsets::SOnset hit = onsets.nearest(flash, 0.06);
        const double onset = hit.t;
        ASSERT_GT(hit.rise, 10.0) << "no clear drum hit near the flash";
        EXPECT_LE(std::fabs(white.front() - onset), period)
            << "first white frame at " << white.front() << " s, drum hit at " << onset << " s";
        // Sharper: the flash is symmetric about its time, so the middle of
        // its white frames lies within half a frame of the hit.
        const double middle = (white.front() + white.back()) / 2.0;
        EXPECT_LE(std::fabs(middle - onset), period / 2.0)
            << "white frames centred on " << middle << " s, drum hit at " << onset << " s";
    }
}
}  // namespace
