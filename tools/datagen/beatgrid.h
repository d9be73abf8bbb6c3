// The track's form in time: its sections by bar, the moments of the demo's
// timeline (app/timeline.h) that its beats land on, and the tempo map that
// follows. Between two such moments the tempo is steady (123-127 beats per
// minute, 130 for the glow's first two bars); the glow's camera cuts fall on
// every other downbeat.
#pragma once

#include "app/timeline.h"
#include "music/samplerate.h"

// The track runs a little past the end of the timeline.
const double kTrackSeconds = kTimelineEnd + 1.2;

// Sections follow the demo's scenes: the intro (the logo and the credits,
// parts entering one by one), the spheres, the tunnel in three (the scroll
// turns and the lead enters; the camera swings), the corridor up to its jump
// and after it, the build into white, the greetings, the finale's spinning
// room, its glow (the climax) and the fade to black.
enum class ESection {
    Intro,
    Spheres,
    TunnelA,
    TunnelB,
    TunnelC,
    BarrelsA,
    BarrelsB,
    Whiteout,
    Greetings,
    RoomOpening,
    Glow,
    Outro
};

const int kBarCount = 79;  // the last bar holds the end of the timeline

ESection sectionOfBar(int bar);
// Beats of a bar: 4, fewer for a bar that ends its section early to meet
// the next moment of the timeline.
int barBeats(int bar);
// Beats count from the first downbeat (beat 0 of bar 0).
int barFirstBeat(int bar);
// Demo time of a beat; a fraction of a beat lies at that fraction of it.
double beatTime(double beat);
double barTime(int bar);
// Beats of a bar that land on a moment of the timeline: bit n for beat n.
unsigned pinnedBeats(int bar);

// The ping-pong delay's echo: three eighths at the finale's tempo.
const double kEchoSeconds = 0.72;

// The beat nearest a time: its bar, its beat in the bar, and how far the time
// lies from it in seconds.
struct SBeatPosition {
    int bar;
    int beat;
    double offset;
};
SBeatPosition nearestBeat(double seconds);
