// Progress of a capture on the standard error stream: one line redrawn in
// place on a terminal, otherwise a line every few seconds (for logs).
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/host.h"

class CProgress {
public:
    CProgress(long long expectedFrames, SFrameRate rate, FILE *out, bool terminal);

    // Frame `frame` (from 0) is done, whether drawn or passed over.
    void frameDone(long long frame);
    // Ends the line in place so that what follows starts on its own line.
    void finish();

    double elapsedSeconds() const;
    // Demo seconds per wall second since the first frame.
    double speed() const;

private:
    void print(long long frame, double seconds);

    using Clock = std::chrono::steady_clock;
    long long expected;
    SFrameRate rate;
    FILE *out;
    bool terminal;
    bool started = false;
    bool lineOpen = false;
    bool silent = false;  // the stream went away (a closed pipe): no more progress
    long long done = 0;
    Clock::time_point first;
    Clock::time_point lastPrint;
};

// "2:05" or "1:02:05".
std::string formatDuration(double seconds);
