// Where each buffer of the track starts so that the sound follows the
// performance counter: pure arithmetic, no calls to the system.
#pragma once

#include <cstdint>

// The track frames one output buffer takes: `length` frames from `start`,
// spread evenly over the buffer's frames.
struct SBufferPlan {
    int64_t start;
    int64_t length;
};

// `next` is the frame the previous buffer ended at, `due` the frame the
// counter says is due when this buffer is heard. Drift within a few
// milliseconds is left alone, more is taken up at most 0.5 % a buffer, and a
// jump (an underrun, a stall) resumes at the due frame.
SBufferPlan planBuffer(int64_t next, int64_t due, int bufferFrames, int rate);

// The frame due when a buffer queued now is heard: the time since the origin,
// plus the frames already queued ahead of it.
int64_t dueFrame(int64_t counterNow, int64_t counterOrigin, int64_t counterFrequency, int rate,
                 int64_t framesQueuedAhead);
