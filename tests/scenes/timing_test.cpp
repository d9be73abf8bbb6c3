// The arithmetic that decides what the scenes draw, as tables of cases.
#include <cmath>

#include <gtest/gtest.h>

#include "app/timeline.h"
#include "scenes/timing.h"
#include "tests/support/float_bounds.h"

namespace {

// The expected results follow from an inclusive comparison of the float time with the double
// bound: a nearest float below the bound is still hidden, and one on or above it is already shown.
TEST(CreditTimes, InclusiveAgainstTheDoubleBound)
{
    struct SCase {
        float t;
        double from;
        bool shown;
    } cases[] = {
        {nearest(kCreditQuennFrom), kCreditQuennFrom, false},  // the float 8.7 lies below the double
        {above(kCreditQuennFrom), kCreditQuennFrom, true},
        {nearest(kCreditTroskFrom), kCreditTroskFrom, true},  // exact: inclusive
        {below(kCreditTroskFrom), kCreditTroskFrom, false},
        {nearest(kCreditsPlimbVarrikFrom), kCreditsPlimbVarrikFrom, false},
        {above(kCreditsPlimbVarrikFrom), kCreditsPlimbVarrikFrom, true},
        {nearest(kCreditDorselFrom), kCreditDorselFrom, true},  // the float 20.1 lies above the double
        {0.0f, kCreditQuennFrom, false},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(creditShown(c.t, c.from), c.shown) << c.t << " vs " << c.from;
}

// Each greeting is checked at a mid-window time, at the first and last float inside its open
// window, and exactly on both ends, where it must be hidden.
TEST(GreetingRects, SampleTimesAndWindowEdges)
{
    struct SCase {
        int index;
        float t;
        SGreetingRect expected;
    } cases[] = {
        {0, 4.5f, {true, 85, 350, 268, 256}},
        {1, 4.5f, {true, 268, 170, 522, 256}},
        {2, 7.5f, {true, 220, 440, 444, 192}},
        {3, 10.0f, {true, 10, -75, 592, 512}},
        // First and last frames of each window.
        {0, above(2.0f), {true, 85, 350, 118, 256}},
        {1, below(7.0f), {true, 119, 170, 671, 256}},
        {2, above(6.0f), {true, 220, 440, 354, 153}},
        {3, below(11.0f), {true, 10, -75, 651, 563}},
        // Strict bounds: not drawn on them.
        {0, 2.0f, {false, 0, 0, 0, 0}},
        {0, 5.0f, {false, 0, 0, 0, 0}},
        {1, 4.0f, {false, 0, 0, 0, 0}},
        {1, 7.0f, {false, 0, 0, 0, 0}},
        {2, 6.0f, {false, 0, 0, 0, 0}},
        {2, 9.0f, {false, 0, 0, 0, 0}},
        {3, 8.0f, {false, 0, 0, 0, 0}},
        {3, 11.0f, {false, 0, 0, 0, 0}},
        {3, 0.0f, {false, 0, 0, 0, 0}},
    };
    for (const SCase &c : cases) {
        const SGreetingRect r = greetingRect(c.index, c.t);
        EXPECT_EQ(r.shown, c.expected.shown) << c.index << " at " << c.t;
        // Geometry is compared only when both sides say shown: a mismatch in shown has already
        // failed above, and the zeros in hidden cases are never checked.
        if (!r.shown || !c.expected.shown)
            continue;
        EXPECT_EQ(r.x, c.expected.x) << c.index << " at " << c.t;
        EXPECT_EQ(r.y, c.expected.y) << c.index << " at " << c.t;
        EXPECT_EQ(r.w, c.expected.w) << c.index << " at " << c.t;
        EXPECT_EQ(r.h, c.expected.h) << c.index << " at " << c.t;
    }
}

// Greeting 1 widens by moving its left edge: at 4.5 the table gives x 268 and w 522, and just
// before 7 it gives x 119 and w 671, both summing to 790.
TEST(GreetingRects, SecondGreetingKeepsItsRightEdge)
{
    // Starting at 4.001 stays clear of the hidden bound at 4, and the 0.0137 step visits many
    // uneven times before 7.
    for (float t = 4.001f; t < 7.0f; t += 0.0137f) {
        const SGreetingRect r = greetingRect(1, t);
        ASSERT_TRUE(r.shown) << t;
        EXPECT_EQ(r.x + r.w, 790) << t;
    }
}

// The windows overlap in pairs, such as greetings 0 and 1 both at 4.5, so the sweep checks that no
// third one joins them.
TEST(GreetingRects, AtMostTwoAtOnce)
{
    for (float t = 0.0f; t < 14.6f; t += 0.01f) {
        int shown = 0;
        for (int i = 0; i < 4; ++i)
            shown += greetingRect(i, t).shown ? 1 : 0;
        EXPECT_LE(shown, 2) << t;
    }
}

// Past the jump, the eye pulls back along z as L grows, about 360 just after kBarrelsJumpAt and
// 752 at 19, with the centre's z at half the eye's plus 2 (182 and 378).
TEST(BarrelCamera, FlightThenPullBack)
{
    struct SCase {
        float L;
        CVector eye;
        CVector centre;
    } cases[] = {
        {0.0f, {0.0f, 0.0f, 710.0f}, {0.0f, 0.0f, 1.0f}},
        // The float 9.2 lies below the double: still on the path.
        {nearest(kBarrelsJumpAt), {-0.19912f, -0.27260f, 40.86186f}, {-0.19912f, -0.19912f, 0.80088f}},
        {above(kBarrelsJumpAt), {2.0f, 1.0f, 360.00003f}, {2.2f, 1.2f, 182.000015f}},
        {19.0f, {2.0f, 1.0f, 752.0f}, {2.2f, 1.2f, 378.0f}},
    };
    for (const SCase &c : cases) {
        // Every component starts at -1, a value no case expects, so a component that barrelCamera
        // leaves unwritten fails.
        CVector eye(-1.0f, -1.0f, -1.0f);
        CVector centre(-1.0f, -1.0f, -1.0f);
        barrelCamera(c.L, eye, centre);
        EXPECT_NEAR(eye.x, c.eye.x, 5e-3) << c.L;
        EXPECT_NEAR(eye.y, c.eye.y, 5e-3) << c.L;
        EXPECT_NEAR(eye.z, c.eye.z, 5e-3) << c.L;
        EXPECT_NEAR(centre.x, c.centre.x, 5e-3) << c.L;
        EXPECT_NEAR(centre.y, c.centre.y, 5e-3) << c.L;
        EXPECT_NEAR(centre.z, c.centre.z, 5e-3) << c.L;
    }
}

// Apart from the exact 0.3 at L 0, the sweep only bounds the alpha to 0.1 through 0.5, with 1e-6
// slack for float rounding.
TEST(BarrelOverlay, AlphaStaysBetweenTenthAndHalf)
{
    EXPECT_FLOAT_EQ(barrelOverlayAlpha(0.0f), 0.3f);
    for (float L = 0.0f; L < 20.0f; L += 0.01f) {
        EXPECT_GE(barrelOverlayAlpha(L), 0.1f - 1e-6f) << L;
        EXPECT_LE(barrelOverlayAlpha(L), 0.5f + 1e-6f) << L;
    }
}

// A row begins only where the float clock passes a waypoint's double, so the float of 122.9, lying
// above, already gets row 1. At kRoomWaypoint4, whose float is exact, no row applies until the
// next float up.
TEST(RoomWaypoints, RowByDemoTime)
{
    struct SCase {
        float t;
        int row;
    } cases[] = {
        {0.0f, -1},
        {119.2f, 0},
        {nearest(kRoomWaypoint1), 1},  // the float 122.9 lies above
        {124.0f, 1},
        {nearest(kRoomWaypoint2), 1},  // the float 126.7 lies below
        {128.0f, 2},
        {nearest(kRoomWaypoint3), 3},
        {132.0f, 3},
        {nearest(kRoomWaypoint4), -1},  // exact bound: no row
        {above(kRoomWaypoint4), 4},
        {136.0f, 4},
        {nearest(kRoomWaypoint5), 5},
        {140.0f, 5},
        {nearest(kRoomWaypoint6), 6},
        {below(kTimelineEnd), 6},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(roomWaypointRow(c.t), c.row) << c.t;
}

TEST(RoomBranch, OpeningUntilTheSceneTimePasses15Point4)
{
    struct SCase {
        float R;
        ERoomBranch branch;
    } cases[] = {
        {0.0f, ERoomBranch::Opening},
        {nearest(kRoomGlowFrom), ERoomBranch::Opening},  // the float nearest 15.4 lies below the double
        {above(kRoomGlowFrom), ERoomBranch::Glow},
        {46.0f, ERoomBranch::Glow},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(roomBranch(c.R), c.branch) << c.R;
}

TEST(RoomWaypoints, EyeTurnedByTheSceneTime)
{
    CVector eye;
    // First glow frame: R just above 15.4, first row turned about Y by 1.54.
    ASSERT_TRUE(roomWaypointEye(119.2f, above(kRoomGlowFrom), eye));
    // A turn about Y keeps the radius in x and z: 98.953 squared plus 3.048 squared is about 9801,
    // or 99 squared, while y stays exactly -50.
    EXPECT_NEAR(eye.x, 98.953f, 1e-2);
    EXPECT_FLOAT_EQ(eye.y, -50.0f);
    EXPECT_NEAR(eye.z, -3.048f, 1e-2);

    // Row 3 turns about Z only.
    ASSERT_TRUE(roomWaypointEye(132.0f, 0.0f, eye));
    EXPECT_FLOAT_EQ(eye.x, 2.0f);
    EXPECT_FLOAT_EQ(eye.y, 2.0f);
    EXPECT_FLOAT_EQ(eye.z, -149.0f);

    // Row 4: Y by 0.5 R, then Z by 0.01 R; z is left by the second turn.
    const float R = 20.0f;
    ASSERT_TRUE(roomWaypointEye(136.0f, R, eye));
    EXPECT_NEAR(eye.x, -39.8817f, 1e-3);
    EXPECT_NEAR(eye.y, -42.9325f, 1e-3);
    EXPECT_NEAR(eye.z, 39.7775f, 1e-3);

    // Only the false result is checked, matching the missing row that RowByDemoTime expects at
    // this exact waypoint.
    eye = CVector(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(roomWaypointEye(nearest(kRoomWaypoint4), R, eye));
}

// The offsets start at 0 and are evenly spaced, and the step grows with the spread: 0 at spread 1,
// 7 at 6 and 24 at 11.
TEST(RoomGlow, CopyOffsetsForSpread)
{
    struct SCase {
        float s;
        int count;
        int k[5];
    } cases[] = {
        {1.0f, 5, {0, 0, 0, 0, 0}},
        {6.0f, 5, {0, 7, 14, 21, 28}},
        {11.0f, 5, {0, 24, 48, 72, 96}},
    };
    for (const SCase &c : cases) {
        int k[kMaxGlowCopies];
        ASSERT_EQ(glowCopyOffsets(c.s, k), c.count) << c.s;
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(k[i], c.k[i]) << c.s << " copy " << i;
    }
}

// Over the whole room scene, the copy count at any reached spread may be 5 or 6, though every
// spread in the table gives 5.
TEST(RoomGlow, SpreadBetweenOneAndEleven)
{
    for (float t = nearest(kRoomStart); t < kTimelineEnd; t += 0.013f) {
        const float s = roomGlowSpread(t);
        EXPECT_GE(s, 1.0f - 1e-5f) << t;
        EXPECT_LE(s, 11.0f + 1e-5f) << t;
        int k[kMaxGlowCopies];
        const int copies = glowCopyOffsets(s, k);
        EXPECT_GE(copies, 5) << t;
        EXPECT_LE(copies, 6) << t;
    }
}

// From s 0.25 and tc 0.5 with a step of 0.02, s holds and tc gains 0.017 up to and on the bound,
// and both gain the 0.02 passed in after it.
TEST(TunnelScroll, StepPerFrameBeforeAndAfter)
{
    struct SCase {
        float t;
        float ds;
        float dt;
    } cases[] = {
        {50.0f, 0.0f, 0.017f},
        {nearest(kTunnelCrossScrollFrom), 0.0f, 0.017f},  // exact bound: still the slow rule
        {above(kTunnelCrossScrollFrom), 0.02f, 0.02f},
        {60.0f, 0.02f, 0.02f},
    };
    for (const SCase &c : cases) {
        float s = 0.25f;
        float tc = 0.5f;
        tunnelScroll(c.t, 0.02f, s, tc);
        EXPECT_NEAR(s - 0.25f, c.ds, 1e-6) << c.t;
        EXPECT_NEAR(tc - 0.5f, c.dt, 1e-6) << c.t;
    }
}

// tunnelAimX returns double: it is exactly 0 up to the last float below the swing, and within 1e-9
// of sin(630.0) at t 63.
TEST(TunnelAim, StraightUntilTheSwing)
{
    EXPECT_EQ(tunnelAimX(62.0f), 0.0);
    EXPECT_EQ(tunnelAimX(below(kTunnelSwingFrom)), 0.0);
    const float t = 63.0f;
    EXPECT_NEAR(tunnelAimX(t), std::sin(630.0), 1e-9);
}

}  // namespace
