// Every moment of the timeline, written once. The demo keys its scenes and
// their events on these; the data set's generator places the music's sections
// and the flashes on them; the capture tool ends after the last; the tests and
// benchmarks check against them. Each value is the literal the demo compares
// with, as a double, so a float demo time compared with it keeps its exact
// meaning (the float nearest 39.3 lies below the double 39.3).
#pragma once

// X(name, seconds): moments of demo time, in time order.
#define FJOLBAR_DEMO_TIMES(X)        \
    X(kIntroStart, 0.0)              \
    X(kCreditQuennFrom, 8.7)         \
    X(kCreditTroskFrom, 12.5)        \
    X(kCreditsPlimbVarrikFrom, 16.3) \
    X(kCreditDorselFrom, 20.1)       \
    X(kSpheresStart, 24.0)           \
    X(kTunnelStart, 39.3)            \
    X(kTunnelCrossScrollFrom, 54.5)  \
    X(kTunnelSwingFrom, 62.2)        \
    X(kBarrelsStart, 69.8)           \
    X(kGreetingsStart, 89.2)         \
    X(kRoomStart, 103.8)             \
    X(kRoomWaypoint1, 122.9)         \
    X(kRoomWaypoint2, 126.7)         \
    X(kRoomWaypoint3, 130.6)         \
    X(kRoomWaypoint4, 134.5)         \
    X(kRoomWaypoint5, 138.3)         \
    X(kRoomWaypoint6, 142.1)         \
    X(kRoomFadeFrom, 145.0)          \
    X(kTimelineEnd, 149.8)

// X(name, scene start, seconds): moments on a scene's own clock, which counts
// from that scene's first frame (so in demo time they fall at the start plus
// the seconds, give or take that first frame).
#define FJOLBAR_SCENE_CLOCK_TIMES(X)             \
    X(kBarrelsJumpAt, kBarrelsStart, 9.2)        \
    X(kBarrelsWhiteOutFrom, kBarrelsStart, 15.2) \
    X(kRoomGlowFrom, kRoomStart, 15.4)

#define FJOLBAR_DEMO_TIME(name, seconds) inline constexpr double name = seconds;
FJOLBAR_DEMO_TIMES(FJOLBAR_DEMO_TIME)
#undef FJOLBAR_DEMO_TIME
#define FJOLBAR_SCENE_CLOCK_TIME(name, start, seconds) inline constexpr double name = seconds;
FJOLBAR_SCENE_CLOCK_TIMES(FJOLBAR_SCENE_CLOCK_TIME)
#undef FJOLBAR_SCENE_CLOCK_TIME

// Every moment in demo time, scene-clock ones placed at their scene's start
// plus their seconds: what the music and the flashes are cut to.
struct STimelineMoment {
    const char *name;
    double seconds;
};
#define FJOLBAR_DEMO_MOMENT(name, seconds) {#name, seconds},
#define FJOLBAR_SCENE_CLOCK_MOMENT(name, start, seconds) {#name, start + seconds},
inline constexpr STimelineMoment kTimelineMoments[] = {
    FJOLBAR_DEMO_TIMES(FJOLBAR_DEMO_MOMENT) FJOLBAR_SCENE_CLOCK_TIMES(FJOLBAR_SCENE_CLOCK_MOMENT)};
#undef FJOLBAR_DEMO_MOMENT
#undef FJOLBAR_SCENE_CLOCK_MOMENT

// The scenes in timeline order, each from its start to the next one's start
// (the last to kTimelineEnd): X(slot, name, start, pictured...). `slot` names
// its ETimelineSlot, `pictured` the demo times of its frames in the README's
// picture (docs/scenes.png).
#define FJOLBAR_SCENES(X)                            \
    X(Intro, "intro", kIntroStart, 22.0)             \
    X(Spheres, "spheres", kSpheresStart, 30.1)       \
    X(Tunnel, "tunnel", kTunnelStart, 58.8)          \
    X(Barrels, "barrels", kBarrelsStart, 81.5)       \
    X(Greetings, "greetings", kGreetingsStart, 98.6) \
    X(Room, "room", kRoomStart, 110.0, 125.4, 136.8)

struct STimelineScene {
    const char *name;
    double start;
    double end;
};

#define FJOLBAR_SCENE_START(slot, name, start, ...) start,
inline constexpr double kSceneStarts[] = {FJOLBAR_SCENES(FJOLBAR_SCENE_START) kTimelineEnd};
#undef FJOLBAR_SCENE_START
inline constexpr int kSceneCount = sizeof kSceneStarts / sizeof kSceneStarts[0] - 1;

// Scene i of the list (0 the first), with its end.
inline constexpr STimelineScene timelineScene(int i)
{
#define FJOLBAR_SCENE_NAME(slot, name, start, ...) name,
    constexpr const char *kNames[] = {FJOLBAR_SCENES(FJOLBAR_SCENE_NAME)};
#undef FJOLBAR_SCENE_NAME
    return {kNames[i], kSceneStarts[i], kSceneStarts[i + 1]};
}
