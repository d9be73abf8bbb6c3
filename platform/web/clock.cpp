// The performance counter: performance.now() in nanoseconds from the page's
// start, or the virtual clock that moves one frame per presented frame.
#include <emscripten.h>

#include "platform/web/layer.h"

namespace {
const int64_t kNanosecondsPerSecond = 1000000000;
}  // namespace

EM_JS(double, webNowMilliseconds, (), { return performance.now(); });

int64_t layerRealCounter()
{
    return static_cast<int64_t>(webNowMilliseconds() * 1e6);
}

int64_t layerCounter()
{
    SWebLayer &web = layer();
    if (web.virtualClock)
        return frameStartNanoseconds(web.presentedFrames, web.frameRate);
    return layerRealCounter();
}

CFrameLatency &layerFrameLatency()
{
    // Never destroyed: the demo's static destructors may still draw.
    // The browser shows a frame drawn in one animation frame only after the
    // next (its compositor takes the frame, then draws and swaps it), while
    // the demo hears of the next one only: a frame is on the screen once two
    // animation frames have passed after the one it was drawn in.
    static CFrameLatency *latency = new CFrameLatency(kNanosecondsPerSecond, 2);
    return *latency;
}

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
    count->QuadPart = layerCounter();
    if (!layer().virtualClock)
        layerFrameLatency().read(count->QuadPart);
    return TRUE;
}
