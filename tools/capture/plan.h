// Which frames of the timeline a capture needs. Frame k shows demo time
// k * den / num exactly, so every choice is made on frame numbers.
#pragma once

#include <vector>

#include "tools/capture/options.h"

// The --at times that fall on one frame: that frame is written once, named
// after the first of them.
struct SStill {
    long long frame;
    std::vector<double> times;  // ascending
};

class CFramePlan {
public:
    explicit CFramePlan(const SCaptureOptions &options);

    // The frame nearest a demo time.
    long long nearestFrame(double time) const;
    // Frames 0 to this one all go to the video or the frames folder; -1 for
    // none, kToTheEnd for every frame until the demo ends.
    long long lastOfEvery() const { return lastEvery; }
    bool takesEvery(long long frame) const;
    // Must frame k be drawn at all?
    bool wanted(long long frame) const;
    // The stills, by ascending frame.
    const std::vector<SStill> &stills() const { return stillFrames; }
    // The last frame the capture needs, or kToTheEnd.
    long long lastFrame() const { return last; }
    // How many frames the run will draw or pass over: for progress.
    long long expectedFrames() const;
    double demoTime(long long frame) const;

    static const long long kToTheEnd = -2;

private:
    SFrameRate rate;
    std::vector<SStill> stillFrames;
    long long lastEvery = -1;
    long long endGuard;  // from here on every frame may be the timeline's last
    long long last;
};
