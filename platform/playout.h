// Where a playing track stands, so that its sound follows the counter the demo
// reads: the track's frame 0 is due at the counter reading taken when it
// starts, and every block handed to the output starts at the frame that will
// be due when that block is heard. Plain arithmetic on counter readings,
// frame counts and the output's latency, shared by every platform's sound
// layer (no OS or library calls here).
#pragma once

#include <atomic>
#include <cstdint>

// One block of output: the track frame under its first output frame, and how
// many track frames each output frame moves on (1, give or take the small
// correction of the sound card's drift against the counter).
struct SPlayoutBlock {
    double position;
    double step;
    bool resumed;  // does not continue the block before it
};

class CPlayout {
public:
    // A server's latency readings jump by up to its processing quantum
    // (PipeWire: ±12 ms), so the error that steers is the median of the
    // readings of about the last second.
    static constexpr double kWindowSeconds = 1.0;
    // Beyond this the stream is off by more than drift or a reading's noise
    // can make it (an underrun, a stalled audio thread, a latency that
    // changed): it resumes at the due frame instead of catching up slowly.
    static constexpr double kResumeSeconds = 0.015;
    // A single reading this far off needs no second opinion.
    static constexpr double kJumpSeconds = 0.05;
    // The most a block's step may differ from 1 while it takes a small error
    // away: 0.3 % is about 5 cents of pitch, which nobody hears on a track,
    // yet ten times the drift of a poor sound card.
    static constexpr double kMaxCorrection = 0.003;
    // Where the stream resumed came from a single reading; once the window's
    // median says more exactly, an error beyond this is taken away at once.
    static constexpr double kRefineSeconds = 0.002;
    // A small error is taken away at this pace.
    static constexpr double kSettleSeconds = 2.0;
    // Readings kept for the median: a second of blocks of 8 ms or more.
    static constexpr int kHistory = 128;
    // The picture's delay that the track is held back by: at most this much
    // (a frame slower than this is a stall, not a frame rate)...
    static constexpr double kMaxDelaySeconds = 0.2;
    // ...and moved towards it at most this fast, by playing slower or faster
    // (0.1 %, under 2 cents of pitch, 1 ms a second), so that neither a jump
    // nor a change of pitch is heard...
    static constexpr double kDelaySlew = 0.001;
    // ...except in the track's first moments (a lead-in, if anything), where
    // the first frames' delay takes effect at once.
    static constexpr double kLeadInSeconds = 1.0;
    // A frame time wanders by milliseconds from frame to frame on a busy
    // machine: the delay follows only a change beyond this.
    static constexpr double kDelayDeadband = 0.004;

    CPlayout(int64_t counterFrequency, int sampleRate);

    // The counter when the track starts: its frame 0 is due then.
    void start(int64_t counter);
    bool started() const { return started_; }
    // The track frame due to be heard when the counter reads `counter`.
    double due(int64_t counter) const;
    // The next block of `frames` output frames, handed to the output at
    // `counter`, whose first frame will be heard `aheadFrames` output frames
    // later (what the output still holds before it, and its own latency).
    SPlayoutBlock next(int64_t counter, double aheadFrames, int frames);
    // How often it resumed at the due frame since start.
    int resumes() const { return resumes_; }
    // Hold the track back by `seconds` (how long the picture takes to be
    // seen), bounded; reached gradually once past the lead-in.
    void delay(double seconds);
    // The delay in effect now, in seconds.
    double delayNow() const { return applied_ / rate_; }

private:
    int64_t frequency_;
    int rate_;
    int64_t origin_ = 0;
    bool started_ = false;
    bool flowing_ = false;   // a block was handed out since start
    double position_ = 0.0;  // the frame where the next block continues
    double correction_ = 0.0;
    bool refined_ = false;  // the first full window since resuming was used
    // Seconds the stream was ahead of the counter at the last readings, a ring.
    double errors_[kHistory] = {};
    int errorCount_ = 0;
    int errorNext_ = 0;
    int resumes_ = 0;
    double target_ = 0.0;   // the delay asked for, frames
    double applied_ = 0.0;  // the delay in effect, frames
};

// How long the demo's frames take from its clock reading to being shown: the
// first counter reading after a presented frame is that frame's time (the
// demo reads the clock first and draws from it), and the counter right after
// the frame is presented ends it, or where the platform shows a frame only
// some presentations later, right after that one. The median of the last
// frames stands, so a single slow frame moves nothing. Called by the drawing
// thread; the median is read by the sound's thread.
class CFrameLatency {
public:
    static constexpr int kFrames = 31;
    // A frame longer than this (loading, a debugger) says nothing of the rate.
    static constexpr double kMaxSeconds = 1.0;
    static constexpr int kMaxPresentations = 4;

    // `presentations`: after how many presentations a frame is on the screen.
    explicit CFrameLatency(int64_t counterFrequency, int presentations = 1);
    // The demo read the clock.
    void read(int64_t counter);
    // A frame was presented.
    void presented(int64_t counter);
    // The median in seconds, 0 before any frame.
    double seconds() const { return median_.load(std::memory_order_relaxed); }

private:
    int64_t frequency_;
    int presentations_;
    bool reading_ = false;
    int64_t readAt_ = 0;
    // The frames presented but not yet shown, oldest first: each one's
    // reading, if it read the clock.
    struct SWaiting {
        bool read;
        int64_t at;
    };
    SWaiting waiting_[kMaxPresentations] = {};
    int waitingCount_ = 0;
    double samples_[kFrames] = {};
    int count_ = 0;
    int next_ = 0;
    std::atomic<double> median_{0.0};
};

// Fills `frames` interleaved output frames of `channels` from a block of an
// interleaved track of `trackFrames` frames: linear interpolation between
// track frames, silence before the track's start and after its end.
void playoutRender(const int16_t *track, int64_t trackFrames, int channels, const SPlayoutBlock &block,
                   int16_t *out, int frames);
// The same, added to what `out` holds (saturated), for a second voice.
void playoutMix(const int16_t *track, int64_t trackFrames, int channels, const SPlayoutBlock &block,
                int16_t *out, int frames);
