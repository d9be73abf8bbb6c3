// The demo's counter on Windows, routed through the layer by
// platform/platform.h: it counts from the process's start, since the demo
// holds its start instant as a float, which counted from boot would lose
// tens of ms after some days of uptime.
#pragma once

#include <cstdint>

#include <windows.h>

BOOL layerQueryPerformanceCounter(LARGE_INTEGER *count);
// The counter as the demo reads it, without counting as the demo's reading.
int64_t layerCounterNow();
