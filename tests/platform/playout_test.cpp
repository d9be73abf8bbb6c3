// The playout policy against a simulated sound card: whatever its drift, its
// latency's jitter or a stalled writer, each frame is heard when the counter
// says it is due.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/playout.h"

namespace {
const int64_t kFrequency = 1000000000;  // the counter in nanoseconds
const int kRate = 44100;
const int kBlock = 441;              // the writer wakes every 10 ms
const double kQueueSeconds = 0.05;   // what the writer keeps queued
const double kDeviceSeconds = 0.02;  // from leaving the queue to the ear

struct SCardCase {
    const char *name;
    double drift;          // the card's clock against the counter
    double jitterSeconds;  // noise on each latency reading
    double stallAt;        // the writer sleeps from here...
    double stallFor;       // ...this long
    int resumes;           // expected
    double worstMs;        // the largest |heard - due| allowed, after the first second
};

struct SRun {
    double worstMs = 0.0;  // after the first second
    double worstStepOff = 0.0;
    int resumes = 0;
};

// The card plays at its own rate; a writer that wakes every block tops its
// queue up. When the queue runs dry the card plays silence and the next data
// plays as soon as it comes. Each block's first frame is heard at the time its
// place in the card's stream comes round, plus the card's own latency.
SRun simulate(const SCardCase &c, double seconds)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-c.jitterSeconds, c.jitterSeconds);
    const double cardRate = kRate * (1.0 + c.drift);
    const int64_t startCounter = 3 * kFrequency + 12345;  // any origin
    CPlayout playout(kFrequency, kRate);
    playout.start(startCounter);
    SRun run;
    double written = 0.0;  // card frames queued so far, silence included
    for (double t = 0.0; t < seconds; t += static_cast<double>(kBlock) / kRate) {
        if (t >= c.stallAt && t < c.stallAt + c.stallFor)
            continue;
        const double played = t * cardRate;
        written = std::max(written, played);  // after an underrun
        while (written - played < kQueueSeconds * cardRate) {
            const double ahead = (written - played) + (kDeviceSeconds + noise(random)) * kRate;
            const int64_t counter = startCounter + std::llround(t * kFrequency);
            const SPlayoutBlock block = playout.next(counter, ahead, kBlock);
            const double heard = written / cardRate + kDeviceSeconds;
            const double dueAt = block.position / kRate;
            if (t >= 1.0)
                run.worstMs = std::max(run.worstMs, std::fabs(heard - dueAt) * 1000.0);
            run.worstStepOff = std::max(run.worstStepOff, std::fabs(block.step - 1.0));
            written += kBlock;
        }
    }
    run.resumes = playout.resumes();
    return run;
}

TEST(Playout, EveryBlockIsHeardWhenItsFramesAreDue)
{
    const SCardCase cases[] = {
        {"exact card", 0.0, 0.0, -1.0, 0.0, 0, 0.05},
        {"fast card", 300e-6, 0.0, -1.0, 0.0, 0, 1.0},
        {"slow card", -300e-6, 0.0, -1.0, 0.0, 0, 1.0},
        {"jittery latency", 100e-6, 0.003, -1.0, 0.0, 0, 1.5},
        {"stall shorter than the queue", 0.0, 0.0, 20.0, 0.03, 0, 0.05},
        {"stall longer than the queue", 0.0, 0.0, 20.0, 0.4, 1, 0.05},
        {"long stall, drifting card, jittery latency", 200e-6, 0.001, 20.0, 0.8, 1, 1.0},
        // Beyond what smooth correction may take: bounded by resuming.
        {"card far off", 0.01, 0.0, -1.0, 0.0, -1, CPlayout::kResumeSeconds * 1000.0 + 0.5},
    };
    for (const SCardCase &c : cases) {
        SCOPED_TRACE(c.name);
        const SRun run = simulate(c, 150.0);
        EXPECT_LE(run.worstMs, c.worstMs);
        if (c.resumes >= 0)
            EXPECT_EQ(run.resumes, c.resumes);
        else
            EXPECT_GT(run.resumes, 0);
        EXPECT_LE(run.worstStepOff, CPlayout::kMaxCorrection + 1e-12);
    }
}

TEST(Playout, FirstBlockStartsWhereTheCounterWillBeWhenItIsHeard)
{
    CPlayout playout(kFrequency, kRate);
    EXPECT_FALSE(playout.started());
    playout.start(5 * kFrequency);
    EXPECT_TRUE(playout.started());
    // Handed out 10 ms after the start, heard 50 ms later: 60 ms in.
    const SPlayoutBlock first = playout.next(5 * kFrequency + 10000000, 0.05 * kRate, kBlock);
    EXPECT_NEAR(first.position, 0.06 * kRate, 1e-6);
    EXPECT_TRUE(first.resumed);
    EXPECT_EQ(playout.resumes(), 0);  // starting is no resume
    EXPECT_DOUBLE_EQ(playout.due(5 * kFrequency + kFrequency), kRate);
}

TEST(Playout, RenderInterpolatesAndIsSilentOutsideTheTrack)
{
    const std::vector<int16_t> track = {100, -100, 200, -200, 300, -300, 400, -400};  // 4 stereo frames
    struct SRenderCase {
        const char *name;
        SPlayoutBlock block;
        std::vector<int16_t> expected;  // 3 stereo frames
    };
    const SRenderCase cases[] = {
        {"whole frames", {1.0, 1.0, false}, {200, -200, 300, -300, 400, -400}},
        {"halfway between", {0.5, 1.0, false}, {150, -150, 250, -250, 350, -350}},
        {"before the start", {-2.0, 1.0, false}, {0, 0, 0, 0, 100, -100}},
        {"past the end", {3.0, 1.0, false}, {400, -400, 0, 0, 0, 0}},
        {"faster", {0.0, 1.5, false}, {100, -100, 250, -250, 400, -400}},
    };
    for (const SRenderCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> out(6, 7);
        playoutRender(track.data(), 4, 2, c.block, out.data(), 3);
        EXPECT_EQ(out, c.expected);
    }
    std::vector<int16_t> loud = {32000, -32000, 10, 10};
    const std::vector<int16_t> more = {32000, -32000, 5, -5};
    playoutMix(more.data(), 2, 2, {0.0, 1.0, false}, loud.data(), 2);
    EXPECT_EQ(loud, (std::vector<int16_t>{32767, -32768, 15, 5}));
}
}  // namespace
