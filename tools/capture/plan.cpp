// Frame numbers for the times, the range and the end of the timeline a capture asks for.
#include "tools/capture/plan.h"

#include <algorithm>
#include <cmath>

#include "app/timeline.h"

// The timeline's last frame is the first after its end; the demo decides
// which in its own float arithmetic, so the frames around it are all drawn
// when a time asked for lies there.
CFramePlan::CFramePlan(const SCaptureOptions &options) : rate(options.rate)
{
    for (double t : options.times) {
        const long long frame = nearestFrame(t);
        if (stillFrames.empty() || stillFrames.back().frame != frame)
            stillFrames.push_back({frame, {}});
        stillFrames.back().times.push_back(t);
    }
    endGuard = static_cast<long long>(std::floor(kTimelineEnd * rate.num / rate.den)) - 1;
    if (!options.videoPath.empty() || !options.framesDir.empty())
        lastEvery = options.until < 0.0
                        ? kToTheEnd
                        : static_cast<long long>(std::floor(options.until * rate.num / rate.den + 1e-9));
    if (lastEvery != -1 && lastEvery != kToTheEnd && lastEvery >= endGuard)
        lastEvery = kToTheEnd;
    const long long lastAt = stillFrames.empty() ? -1 : stillFrames.back().frame;
    if (lastEvery == kToTheEnd || lastAt >= endGuard)
        last = kToTheEnd;
    else
        last = std::max(lastEvery, lastAt);
}

long long CFramePlan::nearestFrame(double time) const
{
    return std::llround(time * rate.num / rate.den);
}

bool CFramePlan::takesEvery(long long frame) const
{
    return lastEvery == kToTheEnd || frame <= lastEvery;
}

bool CFramePlan::wanted(long long frame) const
{
    if (takesEvery(frame))
        return true;
    if (!stillFrames.empty() && stillFrames.back().frame >= endGuard && frame >= endGuard)
        return true;
    return std::any_of(stillFrames.begin(), stillFrames.end(),
                       [frame](const SStill &still) { return still.frame == frame; });
}

long long CFramePlan::expectedFrames() const
{
    if (last == kToTheEnd)
        return endGuard + 3;
    return last + 1;
}

double CFramePlan::demoTime(long long frame) const
{
    return static_cast<double>(frame) * rate.den / rate.num;
}
