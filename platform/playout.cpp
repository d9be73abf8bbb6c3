// The playout policy: the sound follows the counter, never the other way.
#include "platform/playout.h"

#include <algorithm>
#include <cmath>

// frequency_ is counter ticks per second and rate_ is sample frames per second; due() converts
// from one to the other.
CPlayout::CPlayout(int64_t counterFrequency, int sampleRate) : frequency_(counterFrequency), rate_(sampleRate)
{
}

// With flowing_ cleared, the next block starts exactly where the counter stands, however long the
// stream was stopped.
void CPlayout::start(int64_t counter)
{
    origin_ = counter;
    started_ = true;
    flowing_ = false;
    resumes_ = 0;
}

void CPlayout::delay(double seconds)
{
    // The target is kept in frames, so 0.1 s at 48000 Hz is 4800. A change smaller than the
    // deadband leaves the target alone, so jitter in the requested delay never moves the stream.
    const double target = std::clamp(seconds, 0.0, kMaxDelaySeconds) * rate_;
    if (std::fabs(target - target_) < kDelayDeadband * rate_)
        return;
    target_ = target;
    // Nothing heard yet: no need to get there gradually.
    if (!flowing_)
        applied_ = target_;
}

// Frames elapsed since start(): 500000 ticks at 1 MHz and 48000 Hz give 24000.
double CPlayout::due(int64_t counter) const
{
    return static_cast<double>(counter - origin_) * rate_ / static_cast<double>(frequency_);
}

SPlayoutBlock CPlayout::next(int64_t counter, double aheadFrames, int frames)
{
    // Within the lead-in the delay jumps, and with it where the stream stands.
    bool leap = false;
    // Only before kLeadInSeconds worth of frames has played is the delay applied at once, by
    // moving the position back.
    if (flowing_ && target_ != applied_ && position_ < kLeadInSeconds * rate_) {
        position_ -= target_ - applied_;
        applied_ = target_;
        leap = true;
    }
    // This block is heard after the aheadFrames already queued, so it must start that much later
    // in the track.
    const double due = this->due(counter) - applied_ + aheadFrames;
    bool resumed = !flowing_;
    bool refine = false;
    if (flowing_) {
        const double error = (position_ - due) / rate_;
        errors_[errorNext_] = error;
        errorNext_ = (errorNext_ + 1) % kHistory;
        errorCount_ = std::min(errorCount_ + 1, kHistory);
        const int window =
            std::clamp(static_cast<int>(std::lround(kWindowSeconds * rate_ / frames)), 1, kHistory);
        // One large error snaps back at once; smaller ones wait for the median, so a single late
        // callback causes no jump.
        if (std::fabs(error) > kJumpSeconds) {
            resumed = true;
        } else if (errorCount_ >= window) {
            double recent[kHistory];
            for (int i = 0; i < window; ++i)
                recent[i] = errors_[(errorNext_ - 1 - i + kHistory) % kHistory];
            std::nth_element(recent, recent + window / 2, recent + window);
            const double median = recent[window / 2];
            resumed = std::fabs(median) > kResumeSeconds;
            // Once after each resume, a moderate median is taken out in one step and the history
            // restarted, instead of being corrected slowly.
            if (!resumed && !refined_ && std::fabs(median) > kRefineSeconds) {
                position_ -= median * rate_;
                refine = true;
                errorCount_ = 0;
            }
            refined_ = true;
            // A lasting error becomes a speed change, capped at kMaxCorrection: a stream that runs
            // ahead gets a step below 1 and falls back over about kSettleSeconds.
            correction_ = refine ? 0.0 : std::clamp(median / kSettleSeconds, -kMaxCorrection, kMaxCorrection);
        }
        resumes_ += resumed ? 1 : 0;
    }
    if (resumed) {
        position_ = due;
        correction_ = 0.0;
        errorCount_ = 0;
        refined_ = false;
        flowing_ = true;
    }
    // The delay moves within this block, as a slightly slower or faster step.
    const double slew = std::clamp(target_ - applied_, -kDelaySlew * frames, kDelaySlew * frames);
    applied_ += slew;
    // The flag marks a discontinuity: a resume, a refinement or a lead-in leap.
    const SPlayoutBlock block = {position_, 1.0 - correction_ - slew / frames, resumed || refine || leap};
    position_ += frames * block.step;
    return block;
}

void CFrameLatency::read(int64_t counter)
{
    if (reading_)
        return;
    reading_ = true;
    readAt_ = counter;
}

CFrameLatency::CFrameLatency(int64_t counterFrequency, int presentations)
    : frequency_(counterFrequency), presentations_(std::clamp(presentations, 1, kMaxPresentations))
{
}

void CFrameLatency::presented(int64_t counter)
{
    // A read waits for as many presentations as the chain holds: with presentations at 2, a read
    // made before frame n is timed when frame n+1 is presented.
    waiting_[waitingCount_++] = {reading_, readAt_};
    reading_ = false;
    if (waitingCount_ < presentations_)
        return;
    const SWaiting shown = waiting_[0];
    std::copy(waiting_ + 1, waiting_ + waitingCount_, waiting_);
    --waitingCount_;
    if (!shown.read)
        return;
    const double seconds = static_cast<double>(counter - shown.at) / static_cast<double>(frequency_);
    // Negative or overlong spans are dropped so they cannot skew the median.
    if (seconds < 0.0 || seconds > kMaxSeconds)
        return;
    samples_[next_] = seconds;
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
    double sorted[kFrames];
    std::copy(samples_, samples_ + count_, sorted);
    std::nth_element(sorted, sorted + count_ / 2, sorted + count_);
    // Stored atomically so another thread can read the value; relaxed, since nothing else is
    // published with it.
    median_.store(sorted[count_ / 2], std::memory_order_relaxed);
}

namespace {
template <typename Put>
void renderWith(const int16_t *track, int64_t trackFrames, int channels, const SPlayoutBlock &block,
                int16_t *out, int frames, Put put)
{
    // Linear interpolation: at 10.25, frame 10 weighs 0.75 and frame 11 weighs 0.25. Frames
    // outside the track count as zero, so positions before the start or past the end play silence.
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
    // Rounded, then clamped to the 16-bit range, so loud mixes clip instead of wrapping.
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
    // Adds to what is already in out, where playoutRender overwrites it.
    renderWith(track, trackFrames, channels, block, out, frames,
               [](int16_t &slot, double value) { slot = saturate(slot + value); });
}
