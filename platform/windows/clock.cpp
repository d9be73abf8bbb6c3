// The counter from the process's start on Windows.
// Includes the system's headers only: the calls below are the system's own.
#include "platform/windows/clock.h"

namespace {
int64_t systemCounter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Taken on the first use, which the demo's static objects make before main.
int64_t origin()
{
    static const int64_t start = systemCounter();
    return start;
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
    return TRUE;
}
