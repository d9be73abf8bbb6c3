// The timeline's moments at their values: the one place the tests write
// them as numbers, so that a slip in the list fails here. Every other test
// uses the names.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/timeline.h"

namespace {

// A moment as the list macros spell it and the value it must have. kPinned is read position by
// position, so its order has to follow the expansion order: the demo times first, then the
// scene-clock ones.
struct SPinned {
    const char *name;
    double seconds;
};

// Demo time; the scene-clock ones (after kTimelineEnd) on their scene's clock.
const SPinned kPinned[] = {
    {"kIntroStart", 0.0},        {"kCreditQuennFrom", 8.7},
    {"kCreditTroskFrom", 12.5},  {"kCreditsPlimbVarrikFrom", 16.3},
    {"kCreditDorselFrom", 20.1}, {"kSpheresStart", 24.0},
    {"kTunnelStart", 39.3},      {"kTunnelCrossScrollFrom", 54.5},
    {"kTunnelSwingFrom", 62.2},  {"kBarrelsStart", 69.8},
    {"kGreetingsStart", 89.2},   {"kRoomStart", 103.8},
    {"kRoomWaypoint1", 122.9},   {"kRoomWaypoint2", 126.7},
    {"kRoomWaypoint3", 130.6},   {"kRoomWaypoint4", 134.5},
    {"kRoomWaypoint5", 138.3},   {"kRoomWaypoint6", 142.1},
    {"kRoomFadeFrom", 145.0},    {"kTimelineEnd", 149.8},
    {"kBarrelsJumpAt", 9.2},     {"kBarrelsWhiteOutFrom", 15.2},
    {"kRoomGlowFrom", 15.4},
};

// Both macro lists are stringized into name and seconds pairs in their own order and compared one
// index at a time. A moment that is moved, renamed or given a new value fails here. The size check
// comes first, so an added or removed moment stops the test before the loop reads past either
// array.
TEST(Moments, EveryMomentOfTheListHasItsValue)
{
    std::vector<SPinned> listed;
#define FJOLBAR_LISTED_TIME(name, seconds) listed.push_back({#name, seconds});
// The clock variant drops its start argument here; the next test checks the starts.
#define FJOLBAR_LISTED_CLOCK_TIME(name, start, seconds) listed.push_back({#name, seconds});
    FJOLBAR_DEMO_TIMES(FJOLBAR_LISTED_TIME)
    FJOLBAR_SCENE_CLOCK_TIMES(FJOLBAR_LISTED_CLOCK_TIME)
#undef FJOLBAR_LISTED_TIME
#undef FJOLBAR_LISTED_CLOCK_TIME
    ASSERT_EQ(listed.size(), sizeof kPinned / sizeof kPinned[0]) << "a moment added or gone: pin it here";
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_STREQ(listed[i].name, kPinned[i].name) << "moment " << i;
        // An exact double comparison holds because the same decimal literal parses to the same
        // double in the list and in kPinned.
        EXPECT_EQ(listed[i].seconds, kPinned[i].seconds) << kPinned[i].name;
    }
}

// A scene-clock moment's start is the demo time at which its scene begins. For example,
// kRoomGlowFrom counts 15.4 s from 103.8, the room's start, and both barrel moments count from
// 69.8.
TEST(Moments, SceneClockMomentsRunOnTheirScenesClock)
{
    const struct {
        const char *name;
        double start;
    } expected[] = {{"kBarrelsJumpAt", 69.8}, {"kBarrelsWhiteOutFrom", 69.8}, {"kRoomGlowFrom", 103.8}};
    std::vector<std::string> names;
    std::vector<double> starts;
#define FJOLBAR_CLOCK_START(name, start, seconds) \
    names.push_back(#name);                       \
    starts.push_back(start);
    FJOLBAR_SCENE_CLOCK_TIMES(FJOLBAR_CLOCK_START)
#undef FJOLBAR_CLOCK_START
    ASSERT_EQ(names.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], expected[i].name);
        EXPECT_EQ(starts[i], expected[i].start) << expected[i].name;
    }
}

// timelineScene(i) must give the scenes in play order, each starting where the previous scene's
// entry in the expected list begins. The last scene ends at the timeline's end.
TEST(Moments, ScenesStartWhereTheTimelineSaysInItsOrder)
{
    const struct {
        const char *name;
        double start;
    } expected[] = {{"intro", 0.0},    {"spheres", 24.0},   {"tunnel", 39.3},
                    {"barrels", 69.8}, {"greetings", 89.2}, {"room", 103.8}};
    ASSERT_EQ(kSceneCount, static_cast<int>(sizeof expected / sizeof expected[0]));
    for (int i = 0; i < kSceneCount; ++i) {
        EXPECT_STREQ(timelineScene(i).name, expected[i].name);
        EXPECT_EQ(timelineScene(i).start, expected[i].start) << expected[i].name;
    }
    EXPECT_EQ(timelineScene(kSceneCount - 1).end, 149.8);
}

}  // namespace
