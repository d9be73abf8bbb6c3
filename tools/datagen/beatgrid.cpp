// The form table, the cues that pin beats to the timeline, and the tempo map
// they make: beats spaced evenly between two pinned ones.
#include "tools/datagen/beatgrid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kNoMoment = -1.0;

struct SSectionStart {
    ESection section;
    int firstBar;
    double downbeatAt;  // the moment its first downbeat lands on, or kNoMoment
    int lastBarBeats;
};

// The glow's cut.
constexpr double kGlowCut = kRoomStart + kRoomGlowFrom;

// The greetings' last bar has two beats: seven and a half bars fit the scene
// at the tempo around it, eight would need 131 beats per minute.
constexpr SSectionStart kForm[] = {
    {ESection::Intro, 0, kNoMoment, 4},
    {ESection::Spheres, 12, kSpheresStart, 4},
    {ESection::TunnelA, 20, kTunnelStart, 4},
    {ESection::TunnelB, 28, kTunnelCrossScrollFrom, 4},
    {ESection::TunnelC, 32, kTunnelSwingFrom, 4},
    {ESection::BarrelsA, 36, kBarrelsStart, 4},
    {ESection::BarrelsB, 41, kNoMoment, 4},
    {ESection::Whiteout, 44, kNoMoment, 4},
    {ESection::Greetings, 46, kGreetingsStart, 2},
    {ESection::RoomOpening, 54, kRoomStart, 4},
    {ESection::Glow, 62, kGlowCut, 4},
    {ESection::Outro, 76, kNoMoment, 4},
};

// Every scene of the timeline after the first opens a section on its first
// downbeat: a new scene needs its section here (and its part in the score).
constexpr bool everySceneOpensASection()
{
    for (int i = 1; i < kSceneCount; ++i) {
        bool opened = false;
        for (const SSectionStart &s : kForm)
            opened = opened || s.downbeatAt == kSceneStarts[i];
        if (!opened)
            return false;
    }
    return true;
}
static_assert(everySceneOpensASection(), "a scene of app/timeline.h opens no section of the form");

// Beats inside sections pinned to a moment: bar, beat in it, moment.
struct SCue {
    int bar;
    int beat;
    double seconds;
};
// The corridor's jump falls on the last beat of a bar, a push ahead of the
// next section: with whole bars on both sides of it the tempo would swing
// between 118 and 130 beats per minute.
const SCue kCues[] = {
    {4, 0, kCreditQuennFrom},
    {6, 0, kCreditTroskFrom},
    {8, 0, kCreditsPlimbVarrikFrom},
    {10, 0, kCreditDorselFrom},
    {40, 3, kBarrelsStart + kBarrelsJumpAt},
    // The finale's camera cuts, two bars apart (123-126 beats per minute).
    {64, 0, kRoomWaypoint1},
    {66, 0, kRoomWaypoint2},
    {68, 0, kRoomWaypoint3},
    {70, 0, kRoomWaypoint4},
    {72, 0, kRoomWaypoint5},
    {74, 0, kRoomWaypoint6},
};

const SSectionStart &sectionStartOf(int bar)
{
    const SSectionStart *found = &kForm[0];
    for (const SSectionStart &s : kForm)
        if (s.firstBar <= bar)
            found = &s;
    return *found;
}

struct SAnchor {
    double beat;
    double seconds;
};

// Every pinned beat in order.
const std::vector<SAnchor> &anchors()
{
    static const std::vector<SAnchor> list = [] {
        std::vector<SAnchor> pinned;
        for (const SSectionStart &s : kForm)
            if (s.downbeatAt != kNoMoment)
                pinned.push_back({double(barFirstBeat(s.firstBar)), s.downbeatAt});
        for (const SCue &c : kCues)
            pinned.push_back({double(barFirstBeat(c.bar) + c.beat), c.seconds});
        std::sort(pinned.begin(), pinned.end(),
                  [](const SAnchor &a, const SAnchor &b) { return a.beat < b.beat; });
        return pinned;
    }();
    return list;
}

}  // namespace

ESection sectionOfBar(int bar)
{
    return sectionStartOf(bar).section;
}

int barBeats(int bar)
{
    for (const SSectionStart &s : kForm)
        if (s.firstBar == bar + 1)
            return sectionStartOf(bar).lastBarBeats;
    return 4;
}

int barFirstBeat(int bar)
{
    int beat = 0;
    for (int b = 0; b < bar; ++b)
        beat += barBeats(b);
    for (int b = bar; b < 0; ++b)
        beat -= barBeats(b);
    return beat;
}

double beatTime(double beat)
{
    const std::vector<SAnchor> &a = anchors();
    // Before the first pinned beat the first stretch's tempo carries on, after
    // the last the last one's.
    size_t i = 0;
    while (i + 2 < a.size() && a[i + 1].beat <= beat)
        ++i;
    const double beatLength = (a[i + 1].seconds - a[i].seconds) / (a[i + 1].beat - a[i].beat);
    return a[i].seconds + (beat - a[i].beat) * beatLength;
}

double barTime(int bar)
{
    return beatTime(barFirstBeat(bar));
}

unsigned pinnedBeats(int bar)
{
    unsigned mask = 0;
    for (const SAnchor &a : anchors())
        if (a.beat >= barFirstBeat(bar) && a.beat < barFirstBeat(bar) + barBeats(bar))
            mask |= 1u << int(a.beat - barFirstBeat(bar));
    return mask;
}

SBeatPosition nearestBeat(double seconds)
{
    SBeatPosition best = {0, 0, 1e9};
    for (int bar = 0; bar < kBarCount; ++bar)
        for (int beat = 0; beat < barBeats(bar); ++beat) {
            const double offset = seconds - beatTime(barFirstBeat(bar) + beat);
            if (std::fabs(offset) < std::fabs(best.offset))
                best = {bar, beat, offset};
        }
    return best;
}
