// The performance counter: the monotonic clock in nanoseconds from the
// process's start, or the virtual clock that moves one frame per presented
// frame.
#include <ctime>

#include "platform/linux/layer.h"

namespace {
const int64_t kNanosecondsPerSecond = 1000000000;

int64_t monotonicNow()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

// The demo holds its start instant as a float: counted from boot, that float
// would be off by up to half its step at the machine's uptime (tens of ms
// after some days). From the process's start, which the clock's start
// follows by seconds, it stays below a microsecond.
// Taken on the first call, which the timer's construction makes before main.
int64_t counterOrigin()
{
    static const int64_t origin = monotonicNow();
    return origin;
}
}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER *frequency)
{
    if (!frequency)
        return FALSE;
    counterOrigin();
    frequency->QuadPart = kNanosecondsPerSecond;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER *count)
{
    if (!count)
        return FALSE;
    const SLayerSettings &settings = layerSettings();
    if (settings.virtualClock) {
        // From the frame count each time, so rounding never piles up.
        const SLayerSession &session = layer().session;
        count->QuadPart =
            session.clockBase +
            frameStartNanoseconds(session.presentedFrames - session.clockBaseFrame, settings.frameRate);
        return TRUE;
    }
    count->QuadPart = layerRealCounter();
    layer().frameLatency.read(count->QuadPart);
    return TRUE;
}

int64_t layerRealCounter()
{
    const int64_t origin = counterOrigin();
    return monotonicNow() - origin;
}

void layerFrameShown()
{
    if (!layerSettings().virtualClock)
        layer().frameLatency.presented(layerRealCounter());
}

void layerCountFrame()
{
    ++layer().session.presentedFrames;
}
