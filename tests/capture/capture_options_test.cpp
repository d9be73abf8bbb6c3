// fjolbar-capture's command line and its choice of frames.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/timeline.h"
#include "tools/capture/options.h"
#include "tools/capture/plan.h"

namespace {
// This uses the stream's default six significant digits, so kTimelineEnd prints as "149.8" and
// kTimelineEnd + 0.01 as "149.81", text the parser reads back to those values.
std::string seconds(double t)
{
    std::ostringstream text;
    text << t;
    return text.str();
}

// This prepends the program name as argv[0], as a real command line has it. The char pointers
// point into the by-value args copies, which outlive the parseCaptureOptions call.
bool parse(std::vector<std::string> args, SCaptureOptions &options, std::string &error)
{
    args.insert(args.begin(), "fjolbar-capture");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    return parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// A refused command line is reported as a test failure together with the parser's message, but the
// options are still returned, so the caller's checks also run.
SCaptureOptions parsed(std::vector<std::string> args)
{
    SCaptureOptions options;
    std::string error;
    EXPECT_TRUE(parse(args, options, error)) << error;
    return options;
}

TEST(CaptureOptions, Accepted)
{
    // The --at times come back sorted, and the repeated 30 is kept once: "75.25,0.5,30,30" gives
    // {0.5, 30, 75.25}. The two later parses show the defaults when no --fps or --size is given: a
    // rate of 60/1 and a width of 800.
    SCaptureOptions o = parsed({"--at", "75.25,0.5,30,30", "--out", "frames", "--fps", "30"});
    EXPECT_EQ(o.times, (std::vector<double>{0.5, 30.0, 75.25}));
    EXPECT_EQ(o.outDir, "frames");
    EXPECT_EQ(o.rate.num, 30);
    EXPECT_EQ(o.rate.den, 1);

    SCaptureOptions v = parsed({"--video", "demo.mp4", "--until", "12", "--size", "1920x1080"});
    EXPECT_EQ(v.videoPath, "demo.mp4");
    EXPECT_EQ(v.until, 12.0);
    EXPECT_EQ(v.rate.num, 60);
    EXPECT_EQ(v.width, 1920);
    EXPECT_EQ(v.height, 1080);
    EXPECT_FALSE(v.lossless);
    EXPECT_FALSE(v.verbose);

    SCaptureOptions l = parsed({"--video", "a.mkv", "--lossless", "--frames", "all", "--verbose"});
    EXPECT_TRUE(l.lossless);
    EXPECT_TRUE(l.verbose);
    EXPECT_EQ(l.framesDir, "all");
    EXPECT_EQ(l.width, 800);

    EXPECT_TRUE(parsed({"--help"}).help);

    // --name=value is the same as --name value; a name may start with '-'.
    SCaptureOptions j =
        parsed({"--at=30", "--video=-dash.mp4", "--frames", "f", "--overwrite", "--data", "d"});
    EXPECT_EQ(j.times, std::vector<double>{30.0});
    EXPECT_EQ(j.videoPath, "-dash.mp4");
    EXPECT_TRUE(j.overwrite);
    EXPECT_EQ(j.dataDir, "d");
}

// The container follows the file's name.
TEST(CaptureOptions, ContainerFromTheName)
{
    const struct {
        const char *name;
        EContainer container;
    } cases[] = {{"a.mp4", EContainer::Mp4},
                 {"b.MOV", EContainer::Mov},
                 {"c.mkv", EContainer::Matroska},
                 {"dir.mkv/d.mp4", EContainer::Mp4}};
    for (const auto &c : cases)
        EXPECT_EQ(parsed({"--video", c.name}).container, c.container) << c.name;
}

// The rate is kept as a reduced ratio, so "120/2" is stored as 60/1 and 60000/1001 stays exact
// instead of becoming 59.94.
TEST(CaptureOptions, FrameRatesAreExactRatios)
{
    const struct {
        const char *text;
        long long num;
        long long den;
    } cases[] = {{"60", 60, 1},
                 {"60000/1001", 60000, 1001},
                 {"30000/1001", 30000, 1001},
                 {"120/2", 60, 1},
                 {"1", 1, 1},
                 {"1000", 1000, 1}};
    for (const auto &c : cases) {
        const SCaptureOptions o = parsed({"--frames", "f", "--fps", c.text});
        EXPECT_EQ(o.rate.num, c.num) << c.text;
        EXPECT_EQ(o.rate.den, c.den) << c.text;
    }
}

// Each line must be refused and must leave a non-empty message. Several sit just past an accepted
// case: fps 1001 next to 1000, size 1921x1080 next to 1920x1080, and --lossless with .mp4 next to
// .mkv.
TEST(CaptureOptions, Refused)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--at"},
        {"--at", ""},
        {"--at", "1,,2"},
        {"--at", "abc"},
        {"--at", "-1"},
        {"--at", "151"},
        {"--at", "nan"},
        {"--at", "1", "--fps", "0"},
        {"--at", "1", "--fps", "x"},
        {"--at", "1", "--fps", "29.97"},
        {"--at", "1", "--fps", "1001/60000"},
        {"--at", "1", "--fps", "60000/0"},
        {"--at", "1", "--fps", "-60"},
        {"--at", "1", "--fps", "60/1/2"},
        {"--at", "1", "--fps", "1001"},
        {"--at", "1", "--size", "1920"},
        {"--at", "1", "--size", "x1080"},
        {"--at", "1", "--size", "8x8"},
        {"--at", "1", "--size", "99999x1080"},
        {"--at", "1", "--size", "-640x480"},
        {"--video", "v.mp4", "--size", "1921x1080"},
        {"--at", "1", "--bogus", "2"},
        {"--video", "x.webm"},
        {"--video", "noext"},
        {"--video", ".mp4"},
        {"--video", "plain.mkv", "--lossless=yes"},
        {"--frames", ""},
        {"--at", "1", "--overwrite"},
        {"--at", seconds(kTimelineEnd + 0.01)},
        {"--sheet", "s.png", "--video", "v.mp4"},
        {"--at", "1", "--lossless"},
        {"--video", "v.mp4", "--lossless"},
    };
    for (const auto &args : cases) {
        SCaptureOptions o;
        std::string error;
        std::string line;
        for (const std::string &a : args)
            line += a + " ";
        EXPECT_FALSE(parse(args, o, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

// What the user typed wrong is named, not blamed on a missing value.
TEST(CaptureOptions, UnknownOptionsAreNamed)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--at", "1", "--bogus"}, {"--at", "1", "stray"}, {"--at", "1", "-x"}, {"--bogus=1", "--at", "1"}};
    for (const auto &args : cases) {
        SCaptureOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error));
        // The message must begin with "unknown option '" and the offending argument. That argument
        // is at index 2 when --at leads and at index 0 otherwise, where the whole "--bogus=1" is
        // named, value included.
        EXPECT_EQ(error.find("unknown option '" + args[args[0] == "--at" ? 2 : 0] + "'"), 0u) << error;
    }
}

// At 30 fps a time takes the nearest frame: 0.5 × 30 = 15, and 0.52 × 30 = 15.6, which rounds to
// 16. The last frame is that of the latest time, 2.0 × 30 = 60. stills()[2] is the third time in
// order, 1.0, at frame 30.
TEST(FramePlan, TimesTakeTheirNearestFrame)
{
    const CFramePlan plan(parsed({"--at", "0.5,0.52,1.0,2.0", "--fps", "30"}));
    EXPECT_EQ(plan.nearestFrame(0.5), 15);
    EXPECT_EQ(plan.nearestFrame(0.52), 16);  // 15.6
    EXPECT_EQ(plan.lastFrame(), 60);
    EXPECT_TRUE(plan.wanted(15));
    EXPECT_TRUE(plan.wanted(16));
    EXPECT_FALSE(plan.wanted(17));
    EXPECT_FALSE(plan.wanted(0));
    ASSERT_EQ(plan.stills().size(), 4u);
    EXPECT_EQ(plan.stills()[2].frame, 30);
}

// Times that fall on one frame make one still, named after the first.
TEST(FramePlan, TimesOnOneFrameShareIt)
{
    // At the default 60 fps, 30, 30.0001 (1800.006) and 30.005 (1800.3) all round to frame 1800.
    // 30.01 gives 1800.6, which rounds to 1801.
    const CFramePlan plan(parsed({"--at", "30,30.0001,30.005,30.01"}));
    ASSERT_EQ(plan.stills().size(), 2u);
    EXPECT_EQ(plan.stills()[0].frame, 1800);
    EXPECT_EQ(plan.stills()[0].times, (std::vector<double>{30.0, 30.0001, 30.005}));
    EXPECT_EQ(plan.stills()[1].frame, 1801);
}

// Frame k at k * den / num: the broadcast rate's frame 8980 at 149.816 s.
TEST(FramePlan, FramesAreNumberedAtTheExactRate)
{
    // With --until 10, frames run while k × 1001 / 60000 ≤ 10, so k ≤ 599.4. Frame 599 is
    // therefore the last of every frame and also the plan's last frame.
    const CFramePlan plan(parsed({"--frames", "f", "--fps", "60000/1001", "--until", "10"}));
    EXPECT_DOUBLE_EQ(plan.demoTime(8980), 8980.0 * 1001 / 60000);
    EXPECT_EQ(plan.nearestFrame(8980.0 * 1001 / 60000), 8980);
    // 599 frames end at 9.993 s; 600 would be 10.01 s.
    EXPECT_EQ(plan.lastOfEvery(), 599);
    EXPECT_TRUE(plan.takesEvery(599));
    EXPECT_FALSE(plan.takesEvery(600));
    EXPECT_EQ(plan.lastFrame(), 599);
}

// The demo decides in its own arithmetic which frame is its last, so a time
// near the end keeps every frame around it drawn until the demo stops.
TEST(FramePlan, TimesAtTheEndRunToTheTimelinesLastFrame)
{
    // 149.8 s at 60 fps falls on frame 8988. lastFrame() is then the kToTheEnd marker instead of a
    // number. Frames 8987 to 8989 are wanted around the end, while 8900 is not.
    const CFramePlan plan(parsed({"--at", "10," + seconds(kTimelineEnd)}));
    EXPECT_EQ(plan.lastFrame(), CFramePlan::kToTheEnd);
    EXPECT_FALSE(plan.wanted(8900));
    EXPECT_TRUE(plan.wanted(8987));
    EXPECT_TRUE(plan.wanted(8988));
    EXPECT_TRUE(plan.wanted(8989));

    const CFramePlan video(parsed({"--video", "v.mp4"}));
    EXPECT_EQ(video.lastFrame(), CFramePlan::kToTheEnd);
    EXPECT_TRUE(video.takesEvery(8988));
    // A full video takes every frame from 0 through 8988, so at least 8989 are expected.
    EXPECT_GE(video.expectedFrames(), 8989);
}
}  // namespace
