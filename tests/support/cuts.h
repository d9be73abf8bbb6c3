// The moments of the timeline that a flash marks: every moment of the demo's
// list where the picture cuts (a credit lands, a scene starts, the tunnel
// turns, the corridor jumps, the finale's glow begins and its camera cuts).
// A moment added to the list is flashed unless it is named below.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/timeline.h"

inline bool flashedMoment(const char *name)
{
    // The first frame (the logo fades in from black), the slow fades, and the end.
    const char *const unflashed[] = {"kIntroStart", "kBarrelsWhiteOutFrom", "kRoomFadeFrom", "kTimelineEnd"};
    for (const char *skip : unflashed)
        if (std::strcmp(name, skip) == 0)
            return false;
    return true;
}

// In time order.
inline std::vector<STimelineMoment> flashedMoments()
{
    std::vector<STimelineMoment> moments;
    for (const STimelineMoment &m : kTimelineMoments)
        if (flashedMoment(m.name))
            moments.push_back(m);
    std::sort(moments.begin(), moments.end(),
              [](const STimelineMoment &a, const STimelineMoment &b) { return a.seconds < b.seconds; });
    return moments;
}
