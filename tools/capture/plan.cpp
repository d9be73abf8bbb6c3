// Frame numbers for the times, the range and the end of the timeline a capture asks for.
#include "tools/capture/plan.h"

#include <algorithm>
#include <cmath>

namespace {
// The timeline's last frame is the first after this time; the demo decides
// which in its own float arithmetic, so the frames around it are all drawn
// when a time asked for lies there.
const double kTimelineEnd = 149.8;
}  // namespace

CFramePlan::CFramePlan(const SCaptureOptions &options) : rate(options.rate)
{
    for (double t : options.times)
        atFrames.push_back(nearestFrame(t));
    endGuard = static_cast<long long>(std::floor(kTimelineEnd * rate.num / rate.den)) - 1;
    if (!options.videoPath.empty() || !options.framesDir.empty())
        lastEvery = options.until < 0.0
                        ? kToTheEnd
                        : static_cast<long long>(std::floor(options.until * rate.num / rate.den + 1e-9));
    if (lastEvery != -1 && lastEvery != kToTheEnd && lastEvery >= endGuard)
        lastEvery = kToTheEnd;
    const long long lastAt = atFrames.empty() ? -1 : atFrames.back();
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
    if (!atFrames.empty() && atFrames.back() >= endGuard && frame >= endGuard)
        return true;
    return std::binary_search(atFrames.begin(), atFrames.end(), frame);
}

std::vector<size_t> CFramePlan::timesAt(long long frame) const
{
    std::vector<size_t> indices;
    for (size_t i = 0; i < atFrames.size(); ++i)
        if (atFrames[i] == frame)
            indices.push_back(i);
    return indices;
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
