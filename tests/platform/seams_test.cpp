// Message boxes, the real clock and the sound calls, through the host seams.
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/linux/layer.h"
#include "platform/platform.h"
#include "tests/support/message_boxes.h"

namespace {
TEST(MessageBox, GoesToTheSinkWithTextAndCaption)
{
    CMessageBoxRecorder recorder;
    // The recorder is still alive here, so the box goes to it; the call answers 1, which is what
    // an OK press returns in Win32.
    EXPECT_EQ(MessageBoxA(nullptr, "Nothing to draw with", "CScene::draw", MB_OK), 1);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "Nothing to draw with");
    EXPECT_EQ(recorder.boxes[0].caption, "CScene::draw");
}

TEST(MessageBox, WithoutSinkWritesCaptionAndTextToStderr)
{
    // The switch to stderr output comes before the capture starts, so that only the box's own line
    // is caught: caption, a colon and a space, the text, then a newline.
    hostUseStderrMessageBoxes();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Nothing to draw with", "CScene::draw", MB_OK), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "CScene::draw: Nothing to draw with\n");
}

// Seconds since this process started, from the kernel's record of it.
double processAge()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which may hold spaces: starttime is the 20th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    // Each pass overwrites field, so after the loop it holds starttime, counted in clock ticks
    // since boot.
    for (int i = 0; i < 20; ++i)
        fields >> field;
    timespec sinceBoot;
    // Boot time rather than the monotonic clock, because starttime is counted from boot and
    // includes any time spent suspended.
    clock_gettime(CLOCK_BOOTTIME, &sinceBoot);
    // For example, 5000 s since boot and a starttime of 490000 ticks at 100 ticks per second give
    // 5000 - 4900 = 100 s of age.
    return sinceBoot.tv_sec + sinceBoot.tv_nsec * 1e-9 - std::stod(field) / sysconf(_SC_CLK_TCK);
}

TEST(Clock, RealCounterCountsNanosecondsFromTheProcessStart)
{
    // An earlier test may have left the virtual clock on, so the real one is chosen first.
    hostUseRealClock();
    LARGE_INTEGER frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    // A frequency of 10^9 counts per second makes each count one nanosecond.
    EXPECT_EQ(frequency.QuadPart, 1000000000);

    timespec before;
    timespec after;
    LARGE_INTEGER first;
    LARGE_INTEGER second;
    // The two monotonic readings enclose both counter reads, so their span is an upper bound on
    // the counter's difference.
    clock_gettime(CLOCK_MONOTONIC, &before);
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    // 20000 µs is 20 ms, or 20000000 counts at one per nanosecond, which is the lower bound
    // checked just below.
    usleep(20000);
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    clock_gettime(CLOCK_MONOTONIC, &after);
    const int64_t span = (after.tv_sec - before.tv_sec) * 1000000000LL + after.tv_nsec - before.tv_nsec;
    EXPECT_GE(second.QuadPart - first.QuadPart, 20000000);
    EXPECT_LE(second.QuadPart - first.QuadPart, span);

    // Not the machine's uptime: no more than this process has lived (the
    // kernel keeps its start to a clock tick).
    EXPECT_GE(first.QuadPart, 0);
    EXPECT_LE(static_cast<double>(second.QuadPart) * 1e-9, processAge() + 0.02);
}

TEST(Clock, VirtualCounterStandsStillUntilASwap)
{
    // With the virtual clock, time moves only when frames are counted, so two reads with no frame
    // between them both give 0.
    hostUseVirtualClock({50, 1});
    LARGE_INTEGER first;
    LARGE_INTEGER second;
    QueryPerformanceCounter(&first);
    QueryPerformanceCounter(&second);
    EXPECT_EQ(first.QuadPart, 0);
    EXPECT_EQ(second.QuadPart, 0);
    // The real clock is put back so that later tests do not inherit the virtual one.
    hostUseRealClock();
}

TEST(Clock, VirtualRateChangesKeepTheTimeRead)
{
    // {2, 1} is two frames per second, so each counted frame adds 0.5 s, and the two frames below
    // bring the count to 1 s.
    hostUseVirtualClock({2, 1});
    layerCountFrame();
    layerCountFrame();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    EXPECT_EQ(count.QuadPart, 1000000000);
    // {1, 10} is one frame per ten seconds; the time already read stays at 1 s, and the next frame
    // adds 10 s, giving the 11000000000 checked below.
    hostSetVirtualFrameRate({1, 10});
    QueryPerformanceCounter(&count);
    EXPECT_EQ(count.QuadPart, 1000000000);
    layerCountFrame();
    QueryPerformanceCounter(&count);
    EXPECT_EQ(count.QuadPart, 11000000000);
    hostUseRealClock();
}

TEST(Sound, VersionIsAtLeastTheOneTheDemoNeedsAndCanBeOverridden)
{
    EXPECT_GE(FSOUND_GetVersion(), 3.61f);
    hostSetSoundVersion(3.60f);
    EXPECT_EQ(FSOUND_GetVersion(), 3.60f);
    // A negative version drops the override, and the reported version is at least 3.61 again.
    hostSetSoundVersion(-1.0f);
    EXPECT_GE(FSOUND_GetVersion(), 3.61f);
}

TEST(Sound, InitFailsWithOutputOffAndNothingLoadsOrPlays)
{
    hostSetSoundOutput(false);
    EXPECT_EQ(FSOUND_Init(44100, 128, 2), 0);
    EXPECT_EQ(FSOUND_Sample_Load(-1, FIXTURE_DIR "/tone.mp3", 0, 0), nullptr);
    EXPECT_EQ(FSOUND_PlaySound(-1, nullptr), -1);
    FSOUND_Close();  // harmless when never opened
    // Output is turned back on so that later tests can open a device.
    hostSetSoundOutput(true);
}

// SDL's silent "dummy" driver, asked for by name, stands in for a sound card.
class SoundOnDummyDevice : public testing::Test {
protected:
    void SetUp() override
    {
        // The driver is named before Init, which opens the device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        hostSetSoundOutput(true);
        // A failed assertion in SetUp stops the test before its body runs.
        ASSERT_NE(FSOUND_Init(44100, 128, 2), 0);
    }
    void TearDown() override
    {
        FSOUND_Close();
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(SoundOnDummyDevice, LoadsTheMp3AndPlaysItOnAFreeChannel)
{
    FSOUND_SAMPLE *sample = FSOUND_Sample_Load(-1, FIXTURE_DIR "/tone.mp3", 0, 0);
    ASSERT_NE(sample, nullptr);
    const int first = FSOUND_PlaySound(FSOUND_FREE, sample);
    const int second = FSOUND_PlaySound(FSOUND_FREE, sample);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    // Both plays ask for any free channel; the first is still playing, so the second must get a
    // different one.
    EXPECT_NE(first, second);
    EXPECT_NE(FSOUND_StopSound(first), 0);
    // Init asked for 128 channels, so valid numbers run from 0 to 127.
    EXPECT_EQ(FSOUND_StopSound(128), 0);  // beyond the 128 channels
}

TEST_F(SoundOnDummyDevice, MissingOrUndecodableFileGivesNoSample)
{
    EXPECT_EQ(FSOUND_Sample_Load(-1, "data/music/no-such-track.mp3", 0, 0), nullptr);
    const char *garbage = "platform_test_garbage.mp3";
    // The file is written in the working directory and removed once the load has been checked.
    std::ofstream(garbage) << "this is not an mp3 file at all";
    EXPECT_EQ(FSOUND_Sample_Load(-1, garbage, 0, 0), nullptr);
    std::remove(garbage);
}
}  // namespace
