// The demo runner's globals and the per-frame entry point.
#pragma once

#include "app/timeline.h"

extern bool g_done;
extern float g_time;
extern float g_frameDelta;

void renderFrame();
// The timeline's slots, in the order they are tested: one per scene of the
// list (app/timeline.h), in its order, so scene i of the list is slot i + 1.
#define FJOLBAR_SCENE_SLOT(slot, ...) slot,
enum class ETimelineSlot { None, FJOLBAR_SCENES(FJOLBAR_SCENE_SLOT) End };
#undef FJOLBAR_SCENE_SLOT
// The first slot whose open interval holds this demo time; None for a time of
// 0 or below, or exactly on a bound.
ETimelineSlot timelineSlot(float time);
void sceneEnd();
