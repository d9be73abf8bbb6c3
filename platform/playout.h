// Where a playing track stands, so that its sound follows the counter the demo
// reads: the track's frame 0 is due at the counter reading taken when it
// starts, and every block handed to the output starts at the frame that will
// be due when that block is heard. Plain arithmetic on counter readings,
// frame counts and the output's latency, shared by every platform's sound
// layer (no OS or library calls here).
#pragma once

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
    // Above this the stream is off by more than drift or a latency reading's
    // noise can make it (an underrun, a stalled audio thread, a latency that
    // changed): it resumes at the due frame instead of catching up slowly.
    static constexpr double kResumeSeconds = 0.015;
    // The most a block's step may differ from 1 while it takes a small error
    // away: 0.3 % is about 5 cents of pitch, which nobody hears on a track,
    // yet a hundred times the drift of a poor sound card.
    static constexpr double kMaxCorrection = 0.003;
    // A small error is taken away at this pace, so that a latency reading's
    // jitter moves the pitch by far less than the limit above.
    static constexpr double kSettleSeconds = 2.0;
    // Latency readings are averaged over about this long before they steer.
    static constexpr double kSmoothSeconds = 0.5;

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

private:
    int64_t frequency_;
    int rate_;
    int64_t origin_ = 0;
    bool started_ = false;
    bool flowing_ = false;   // a block was handed out since start
    double position_ = 0.0;  // the frame where the next block continues
    double error_ = 0.0;     // smoothed: seconds the stream is ahead of the counter
    int resumes_ = 0;
};

// Fills `frames` interleaved output frames of `channels` from a block of an
// interleaved track of `trackFrames` frames: linear interpolation between
// track frames, silence before the track's start and after its end.
void playoutRender(const int16_t *track, int64_t trackFrames, int channels, const SPlayoutBlock &block,
                   int16_t *out, int frames);
// The same, added to what `out` holds (saturated), for a second voice.
void playoutMix(const int16_t *track, int64_t trackFrames, int channels, const SPlayoutBlock &block,
                int16_t *out, int frames);
