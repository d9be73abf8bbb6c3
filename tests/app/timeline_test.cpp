// Which scene each demo time falls in, at and around every bound.
#include <gtest/gtest.h>

#include <cmath>

#include "app/demo.h"

namespace {
float below(float t) { return std::nextafter(t, 0.0f); }
float above(float t) { return std::nextafter(t, 1000.0f); }

struct SSlotCase {
    float time;
    ETimelineSlot slot;
};
}  // namespace

TEST(Timeline, SlotOfEveryBound)
{
    const SSlotCase cases[] = {
        {-0.004f, ETimelineSlot::None},
        {0.0f, ETimelineSlot::None},             // exactly on the first bound: no scene
        {above(0.0f), ETimelineSlot::Intro},
        {below(24.0f), ETimelineSlot::Intro},
        {24.0f, ETimelineSlot::None},            // a float can hold 24 exactly
        {above(24.0f), ETimelineSlot::Spheres},
        {39.3f, ETimelineSlot::Spheres},         // the float nearest 39.3 lies below it
        {above(39.3f), ETimelineSlot::Tunnel},
        {below(69.8f), ETimelineSlot::Tunnel},
        {69.8f, ETimelineSlot::Barrels},         // the float nearest 69.8 lies above it
        {89.2f, ETimelineSlot::Barrels},         // 89.19999695 is still the corridor
        {above(89.2f), ETimelineSlot::Greetings},
        {below(103.8f), ETimelineSlot::Greetings},
        {103.8f, ETimelineSlot::Room},           // 103.80000305 is already the finale
        {below(149.8f), ETimelineSlot::Room},
        {149.8f, ETimelineSlot::End},            // 149.80000305 is past the end
        {200.0f, ETimelineSlot::End},
    };
    for (const SSlotCase &c : cases)
        EXPECT_EQ(timelineSlot(c.time), c.slot) << "time " << c.time;
}

TEST(Timeline, NearestFloatsLieWhereTheSlotsNeedThem)
{
    EXPECT_LT(static_cast<double>(39.3f), 39.3);
    EXPECT_GT(static_cast<double>(69.8f), 69.8);
}
