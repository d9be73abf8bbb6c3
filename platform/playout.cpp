// The playout policy: the sound follows the counter, never the other way.
#include "platform/playout.h"

#include <algorithm>
#include <cmath>

CPlayout::CPlayout(int64_t counterFrequency, int sampleRate) : frequency_(counterFrequency), rate_(sampleRate)
{
}

void CPlayout::start(int64_t counter)
{
    origin_ = counter;
    started_ = true;
    flowing_ = false;
    error_ = 0.0;
    resumes_ = 0;
}

double CPlayout::due(int64_t counter) const
{
    return static_cast<double>(counter - origin_) * rate_ / static_cast<double>(frequency_);
}

SPlayoutBlock CPlayout::next(int64_t counter, double aheadFrames, int frames)
{
    const double due = this->due(counter) + aheadFrames;
    bool resumed = !flowing_;
    if (flowing_) {
        const double error = (position_ - due) / rate_;
        if (std::fabs(error) > kResumeSeconds) {
            resumed = true;
            ++resumes_;
        } else {
            const double weight = std::min(1.0, frames / (kSmoothSeconds * rate_));
            error_ += weight * (error - error_);
        }
    }
    if (resumed) {
        position_ = due;
        error_ = 0.0;
        flowing_ = true;
    }
    const double correction = std::clamp(error_ / kSettleSeconds, -kMaxCorrection, kMaxCorrection);
    const SPlayoutBlock block = {position_, 1.0 - correction, resumed};
    position_ += frames * block.step;
    return block;
}

namespace {
template <typename Put>
void renderWith(const int16_t *track, int64_t trackFrames, int channels, const SPlayoutBlock &block,
                int16_t *out, int frames, Put put)
{
    for (int i = 0; i < frames; ++i) {
        const double at = block.position + i * block.step;
        const double whole = std::floor(at);
        const double frac = at - whole;
        const int64_t k = static_cast<int64_t>(whole);
        for (int c = 0; c < channels; ++c) {
            const double a = k >= 0 && k < trackFrames ? track[k * channels + c] : 0.0;
            const double b = k + 1 >= 0 && k + 1 < trackFrames ? track[(k + 1) * channels + c] : 0.0;
            put(out[i * channels + c], frac == 0.0 ? a : a + (b - a) * frac);
        }
    }
}

int16_t saturate(double value)
{
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768l, 32767l));
}
}  // namespace

void playoutRender(const int16_t *track, int64_t trackFrames, int channels, const SPlayoutBlock &block,
                   int16_t *out, int frames)
{
    renderWith(track, trackFrames, channels, block, out, frames,
               [](int16_t &slot, double value) { slot = saturate(value); });
}

void playoutMix(const int16_t *track, int64_t trackFrames, int channels, const SPlayoutBlock &block,
                int16_t *out, int frames)
{
    renderWith(track, trackFrames, channels, block, out, frames,
               [](int16_t &slot, double value) { slot = saturate(slot + value); });
}
