// The sound-follows-the-counter policy of the Windows sound layer.
#include "platform/windows/sync.h"

#include <algorithm>
#include <cstdlib>

SBufferPlan planBuffer(int64_t next, int64_t due, int bufferFrames, int rate)
{
    const int64_t error = due - next;
    // The device's position moves in steps of its own period: a few
    // milliseconds of disagreement is measurement, not drift.
    const int64_t deadBand = rate / 200;
    const int64_t resync = rate / 20;
    if (std::llabs(error) >= resync)
        return {due, bufferFrames};
    if (std::llabs(error) <= deadBand)
        return {next, bufferFrames};
    const int64_t step = std::max<int64_t>(1, bufferFrames / 200);
    return {next, bufferFrames + std::clamp<int64_t>(error, -step, step)};
}

int64_t dueFrame(int64_t counterNow, int64_t counterOrigin, int64_t counterFrequency, int rate,
                 int64_t framesQueuedAhead)
{
    const int64_t ticks = counterNow - counterOrigin;
    // Split so that ticks * rate cannot overflow on a long run.
    const int64_t seconds = ticks / counterFrequency;
    const int64_t rest = ticks % counterFrequency;
    return seconds * rate + rest * rate / counterFrequency + framesQueuedAhead;
}
