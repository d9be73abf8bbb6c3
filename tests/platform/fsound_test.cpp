// The one FSOUND_ front end over a platform of the test's own: an output that
// counts its calls, a counter the test moves, and a decoder that hands out a
// ramp, so that every block mixed can be checked frame by frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/fsound.h"
#include "platform/sound_output.h"

namespace {
// One tick of the counter is one frame of the output: due frames are counter readings.
const int kRate = 1000;
const int kTrackFrames = 1000;
const char *const kTrack = "track.mp3";

struct SFakePlatform {
    bool hasOutput = true;
    int openedRate = 0;
    int starts = 0;
    int closes = 0;
    int64_t counter = 0;
};
SFakePlatform g_platform;

class CFakeOutput : public CSoundOutput {
public:
    void start() override { ++g_platform.starts; }
    void close() override { ++g_platform.closes; }
};

class FrontEnd : public testing::Test {
protected:
    void SetUp() override { g_platform = SFakePlatform{}; }
    void TearDown() override { FSOUND_Close(); }

    // Opens at kRate with `channels` channels and loads the track.
    FSOUND_SAMPLE *openWithTrack(int channels)
    {
        EXPECT_NE(FSOUND_Init(kRate, channels, 0), 0);
        return FSOUND_Sample_Load(-1, kTrack, 0, 0);
    }
    // The block the output takes when the counter reads `counter`, heard `ahead` frames later.
    std::vector<int16_t> fill(int64_t counter, double ahead, int frames)
    {
        g_platform.counter = counter;
        std::vector<int16_t> block(2 * frames, 1234);
        soundFill(block.data(), frames, ahead);
        return block;
    }
};
}  // namespace

CSoundOutput *soundOpenOutput(int rate)
{
    g_platform.openedRate = rate;
    return g_platform.hasOutput ? new CFakeOutput : nullptr;
}

int64_t soundCounter()
{
    return g_platform.counter;
}

int64_t soundCounterFrequency()
{
    return kRate;
}

double soundPictureLatency()
{
    return 0.0;
}

// Frame i of the track is (i, -i).
bool soundDecode(const char *path, int rate, std::vector<int16_t> &frames)
{
    if (std::strcmp(path, kTrack) != 0 || rate != kRate)
        return false;
    frames.clear();
    for (int i = 0; i < kTrackFrames; ++i) {
        frames.push_back(static_cast<int16_t>(i));
        frames.push_back(static_cast<int16_t>(-i));
    }
    return true;
}

TEST_F(FrontEnd, InitOpensTheOutputAtTheRateAskedAndFailsWithoutOne)
{
    EXPECT_EQ(FSOUND_Init(0, 8, 0), 0);
    EXPECT_EQ(FSOUND_Init(22050, 0, 0), 0);
    g_platform.hasOutput = false;
    EXPECT_EQ(FSOUND_Init(44100, 8, 0), 0);
    EXPECT_EQ(FSOUND_Sample_Load(-1, kTrack, 0, 0), nullptr);
    g_platform.hasOutput = true;
    EXPECT_NE(FSOUND_Init(22050, 8, 0), 0);
    EXPECT_EQ(g_platform.openedRate, 22050);
    EXPECT_NE(FSOUND_Init(44100, 8, 0), 0);  // already open: nothing changes
    EXPECT_EQ(g_platform.openedRate, 22050);
    EXPECT_EQ(FSOUND_Sample_Load(-1, "missing.mp3", 0, 0), nullptr);
}

TEST_F(FrontEnd, PlayingDropsWhatIsQueuedAndMixesTheFramesDueWhenHeard)
{
    FSOUND_SAMPLE *track = openWithTrack(4);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(fill(0, 0, 4), std::vector<int16_t>(8, 0));  // silence before any channel plays
    g_platform.counter = 0;
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, track), 0);
    EXPECT_EQ(g_platform.starts, 1);
    // Taken 100 frames after the start and heard 50 later: frames 150 on.
    const std::vector<int16_t> block = fill(100, 50, 3);
    EXPECT_EQ(block, (std::vector<int16_t>{150, -150, 151, -151, 152, -152}));
}

TEST_F(FrontEnd, ChannelIsFreeOnceItsLastFrameIsHandedOut)
{
    FSOUND_SAMPLE *track = openWithTrack(1);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, track), 0);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, track), -1);  // the one channel plays
    const std::vector<int16_t> last = fill(kTrackFrames - 2, 0, 4);
    EXPECT_EQ(last, (std::vector<int16_t>{998, -998, 999, -999, 0, 0, 0, 0}));
    EXPECT_EQ(fill(kTrackFrames + 10, 0, 2), std::vector<int16_t>(4, 0));
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, track), 0);
}

TEST_F(FrontEnd, UnknownSamplesAndChannelsAreRefused)
{
    FSOUND_SAMPLE *track = openWithTrack(2);
    ASSERT_NE(track, nullptr);
    FSOUND_SAMPLE *stranger = reinterpret_cast<FSOUND_SAMPLE *>(&g_platform);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, stranger), -1);
    EXPECT_EQ(FSOUND_PlaySound(2, track), -1);
    EXPECT_EQ(FSOUND_PlaySound(1, track), 1);
    EXPECT_EQ(FSOUND_StopSound(2), 0);
    EXPECT_EQ(FSOUND_StopSound(-1), 0);
    EXPECT_NE(FSOUND_StopSound(1), 0);
    EXPECT_EQ(fill(10, 0, 2), std::vector<int16_t>(4, 0));  // stopped: no longer mixed
}

TEST_F(FrontEnd, CloseEndsTheOutputAndForgetsTheSamples)
{
    FSOUND_SAMPLE *track = openWithTrack(2);
    ASSERT_NE(track, nullptr);
    FSOUND_Close();
    FSOUND_Close();  // harmless the second time
    EXPECT_EQ(g_platform.closes, 1);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, track), -1);
    EXPECT_NE(FSOUND_Init(kRate, 2, 0), 0);
    EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, track), -1);  // loaded before the close
}
