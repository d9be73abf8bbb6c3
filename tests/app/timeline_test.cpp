// Which scene each demo time falls in, at and around every bound.
#include <gtest/gtest.h>

#include "app/demo.h"
#include "app/timeline.h"
#include "tests/support/float_bounds.h"

namespace {
struct SSlotCase {
    float time;
    ETimelineSlot slot;
};
}  // namespace

TEST(Timeline, SlotOfEveryBound)
{
    const SSlotCase cases[] = {
        {-0.004f, ETimelineSlot::None},
        {0.0f, ETimelineSlot::None},  // exactly on the first bound: no scene
        {above(kIntroStart), ETimelineSlot::Intro},
        {below(kSpheresStart), ETimelineSlot::Intro},
        {nearest(kSpheresStart), ETimelineSlot::None},  // a float can hold 24 exactly
        {above(kSpheresStart), ETimelineSlot::Spheres},
        {nearest(kTunnelStart), ETimelineSlot::Spheres},  // the float nearest 39.3 lies below it
        {above(kTunnelStart), ETimelineSlot::Tunnel},
        {below(kBarrelsStart), ETimelineSlot::Tunnel},
        {nearest(kBarrelsStart), ETimelineSlot::Barrels},    // the float nearest 69.8 lies above it
        {nearest(kGreetingsStart), ETimelineSlot::Barrels},  // 89.19999695 is still the corridor
        {above(kGreetingsStart), ETimelineSlot::Greetings},
        {below(kRoomStart), ETimelineSlot::Greetings},
        {nearest(kRoomStart), ETimelineSlot::Room},  // 103.80000305 is already the finale
        {below(kTimelineEnd), ETimelineSlot::Room},
        {nearest(kTimelineEnd), ETimelineSlot::End},  // 149.80000305 is past the end
        {200.0f, ETimelineSlot::End},
    };
    for (const SSlotCase &c : cases)
        EXPECT_EQ(timelineSlot(c.time), c.slot) << "time " << c.time;
}

TEST(Timeline, NearestFloatsLieWhereTheSlotsNeedThem)
{
    EXPECT_LT(static_cast<double>(nearest(kTunnelStart)), kTunnelStart);
    EXPECT_GT(static_cast<double>(nearest(kBarrelsStart)), kBarrelsStart);
}
