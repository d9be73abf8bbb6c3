/*
 * Builds the --list-moments text: a line for each timeline moment, then each scene with its start
 * and end, then each pictured time. A helper formats every line and prints the second number only
 * when it is not negative.
 */
#include "tools/capture/moments.h"

#include <cstdio>

#include "app/timeline.h"

namespace {

std::string line(const char *kind, const char *name, double a, double b = -1.0)
{
    char text[160];
    if (b < 0.0)
        std::snprintf(text, sizeof text, "%s %s %.10g\n", kind, name, a);
    else
        std::snprintf(text, sizeof text, "%s %s %.10g %.10g\n", kind, name, a, b);
    return text;
}

}  // namespace

std::string timelineListing()
{
    std::string out;
    for (const STimelineMoment &m : kTimelineMoments)
        out += line("moment", m.name, m.seconds);
    for (int i = 0; i < kSceneCount; ++i) {
        const STimelineScene scene = timelineScene(i);
        out += line("scene", scene.name, scene.start, scene.end);
    }
// Expanded once for each scene in FJOLBAR_SCENES; the arguments after `start` are that scene's
// pictured seconds.
#define FJOLBAR_PICTURED_LINES(slot, name, start, ...) \
    for (double seconds : {__VA_ARGS__})               \
        out += line("pictured", name, seconds);
    FJOLBAR_SCENES(FJOLBAR_PICTURED_LINES)
#undef FJOLBAR_PICTURED_LINES
    return out;
}
