// The counter from the process's start and the frames' latency on Windows.
// Includes the system's headers only: the calls below are the system's own.
#include "platform/windows/clock.h"

#include "platform/playout.h"

namespace {
int64_t systemCounter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

int64_t systemFrequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// Taken on the first use, which the demo's static objects make before main.
int64_t origin()
{
    static const int64_t start = systemCounter();
    return start;
}

CFrameLatency &frames()
{
    // Never destroyed: the demo's static destructors may still draw.
    static CFrameLatency *latency = new CFrameLatency(systemFrequency());
    return *latency;
}

// The origin before main, whoever calls first.
[[maybe_unused]] const int64_t g_originTaken = origin();
}  // namespace

int64_t layerCounterNow()
{
    return systemCounter() - origin();
}

BOOL layerQueryPerformanceCounter(LARGE_INTEGER *count)
{
    if (!count)
        return FALSE;
    count->QuadPart = layerCounterNow();
    frames().read(count->QuadPart);
    return TRUE;
}

BOOL layerSwapBuffers(HDC dc)
{
    const BOOL done = SwapBuffers(dc);
    frames().presented(layerCounterNow());
    return done;
}

double layerFrameLatency()
{
    return frames().seconds();
}
