// The performance counter: the monotonic clock in nanoseconds, or the virtual
// clock that moves one frame per presented frame.
#include <ctime>

#include "platform/layer.h"

namespace {
const int64_t kNanosecondsPerSecond = 1000000000;

// n * den / num seconds in nanoseconds, rounded half up; 128 bits, since n * den * 10^9
// leaves 64 bits behind for long runs at rates such as 60000/1001.
int64_t frameStart(int64_t n, const SFrameRate &rate)
{
    if (rate.num <= 0 || rate.den <= 0)
        return 0;
    const __int128 scaled = static_cast<__int128>(n) * rate.den * kNanosecondsPerSecond;
    return static_cast<int64_t>((scaled + rate.num / 2) / rate.num);
}
}  // namespace

BOOL QueryPerformanceFrequency(LARGE_INTEGER *frequency)
{
    if (!frequency)
        return FALSE;
    frequency->QuadPart = kNanosecondsPerSecond;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER *count)
{
    if (!count)
        return FALSE;
    const SLayerSettings &settings = layerSettings();
    if (settings.virtualClock) {
        count->QuadPart = frameStart(layer().session.presentedFrames, settings.frameRate);
        return TRUE;
    }
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return FALSE;
    count->QuadPart = static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
    return TRUE;
}

void layerCountFrame()
{
    ++layer().session.presentedFrames;
}
