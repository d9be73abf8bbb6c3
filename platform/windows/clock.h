// The demo's counter and buffer swap on Windows, routed through the layer by
// platform/platform.h: the counter counts from the process's start (the demo
// holds its start instant as a float, which counted from boot would lose
// tens of ms after some days of uptime), and each swap tells the sound how
// long the frame took to be shown since its clock reading.
#pragma once

#include <cstdint>

#include <windows.h>

BOOL layerQueryPerformanceCounter(LARGE_INTEGER *count);
BOOL layerSwapBuffers(HDC dc);
// The counter as the demo reads it, without counting as the demo's reading.
int64_t layerCounterNow();
// How long the demo's frames take from their clock reading to the screen, s.
double layerFrameLatency();
