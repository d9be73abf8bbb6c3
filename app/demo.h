// The demo runner's globals and the per-frame entry point.
#pragma once

extern bool g_done;
extern float g_time;
extern float g_frameDelta;

void renderFrame();
// The timeline's slots, in the order they are tested.
enum class ETimelineSlot { None, Intro, Spheres, Tunnel, Barrels, Greetings, Room, End };
// The first slot whose open interval holds this demo time; None for a time of
// 0 or below, or exactly on a bound.
ETimelineSlot timelineSlot(float time);
void sceneEnd();
