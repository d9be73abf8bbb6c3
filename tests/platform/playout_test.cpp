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
    int quantum;           // the server moves its read position in steps this long
    double stallAt;        // the writer sleeps from here...
    double stallFor;       // ...this long
    int resumes;           // expected
    double worstMs;        // the largest |heard - due| allowed, after the first second
};

struct SRun {
    double worstMs = 0.0;  // once settled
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
            const double seen =
                c.quantum ? std::floor(played / c.quantum) * c.quantum + c.quantum / 2 : played;
            const double ahead = (written - seen) + (kDeviceSeconds + noise(random)) * kRate;
            const int64_t counter = startCounter + std::llround(t * kFrequency);
            const SPlayoutBlock block = playout.next(counter, ahead, kBlock);
            const double heard = written / cardRate + kDeviceSeconds;
            const double dueAt = block.position / kRate;
            if (t >= 1.5)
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
        {"exact card", 0.0, 0.0, 0, -1.0, 0.0, 0, 0.05},
        {"fast card", 300e-6, 0.0, 0, -1.0, 0.0, 0, 1.0},
        {"slow card", -300e-6, 0.0, 0, -1.0, 0.0, 0, 1.0},
        {"jittery latency", 100e-6, 0.003, 0, -1.0, 0.0, 0, 1.5},
        // PipeWire's 1024-frame quantum at 48 kHz: readings off by up to 12 ms.
        {"latency in quanta", 100e-6, 0.001, 1024, -1.0, 0.0, 0, 1.5},
        {"stall shorter than the queue", 0.0, 0.0, 0, 20.0, 0.03, 0, 0.05},
        {"stall longer than the queue", 0.0, 0.0, 0, 20.0, 0.4, 1, 0.05},
        // A second after resuming, the median places it again.
        {"long stall, drifting card, latency in quanta", 200e-6, 0.001, 1024, 20.0, 0.8, 1, 13.0},
        // Beyond what smooth correction may take: bounded by resuming.
        {"card far off", 0.01, 0.0, 0, -1.0, 0.0, -1, CPlayout::kResumeSeconds * 1000.0 + 6.0},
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

// A renderer whose frames each take `frameSeconds` from the clock reading to
// being presented, then `slowerSeconds` from `slowerAt` on; one frame at
// `stallAt` takes `stallSeconds`.
struct SRendererCase {
    const char *name;
    double frameSeconds;
    double slowerAt;
    double slowerSeconds;
    double stallAt;
    double stallSeconds;
    double settleSeconds;  // after the start or the change
    double jitterSeconds;  // every other frame this much longer, the others shorter
};

struct SSeenRun {
    double worstMs = 0.0;  // |heard - when its picture is seen|, once settled
    double worstStepOff = 0.0;
    double worstJumpMs = 0.0;  // between one block's offset and the next's, past the lead-in
    int delayMoves = 0;        // blocks the delay moved in, once settled
    int resumes = 0;
};

// An exact card fed as above while the renderer draws: each block's delay is
// the renderer's measured one. The picture for time t is seen at t plus the
// frame's time from its reading to its presentation.
SSeenRun simulateSeen(const SRendererCase &c, double seconds)
{
    const int64_t startCounter = 7 * kFrequency;
    auto counterAt = [&](double t) { return startCounter + std::llround(t * kFrequency); };
    auto usualAt = [&](double t) {
        return c.slowerAt >= 0.0 && t >= c.slowerAt ? c.slowerSeconds : c.frameSeconds;
    };
    auto frameAt = [&](double t) {
        return c.stallAt >= 0.0 && t >= c.stallAt && t < c.stallAt + c.stallSeconds ? c.stallSeconds
                                                                                    : usualAt(t);
    };
    CPlayout playout(kFrequency, kRate);
    CFrameLatency latency(kFrequency);
    playout.start(startCounter);
    SSeenRun run;
    double written = 0.0;
    double frameRead = 0.0;
    int frame = 0;
    double lastOffset = 0.0;
    bool first = true;
    for (double t = 0.0; t < seconds; t += static_cast<double>(kBlock) / kRate) {
        while (frameRead + frameAt(frameRead) <= t) {
            const double took = frameAt(frameRead) + (++frame % 2 ? c.jitterSeconds : -c.jitterSeconds);
            latency.read(counterAt(frameRead));
            latency.read(counterAt(frameRead + took / 2));  // later readings of the same frame
            latency.presented(counterAt(frameRead + took));
            frameRead += took;
        }
        while (written - t * kRate < kQueueSeconds * kRate) {
            playout.delay(latency.seconds());
            const double ahead = (written - t * kRate) + kDeviceSeconds * kRate;
            const double delayWas = playout.delayNow();
            const SPlayoutBlock block = playout.next(counterAt(t), ahead, kBlock);
            const double heard = written / kRate + kDeviceSeconds;
            const double offset = heard - block.position / kRate;
            const double sinceChange = c.slowerAt >= 0.0 && heard >= c.slowerAt ? heard - c.slowerAt : heard;
            const double seen = std::min(usualAt(heard), CPlayout::kMaxDelaySeconds);
            if (sinceChange >= c.settleSeconds) {
                run.worstMs = std::max(run.worstMs, std::fabs(offset - seen) * 1000.0);
                run.delayMoves += playout.delayNow() != delayWas ? 1 : 0;
            }
            if (!first && block.position >= CPlayout::kLeadInSeconds * kRate)
                run.worstJumpMs = std::max(run.worstJumpMs, std::fabs(offset - lastOffset) * 1000.0);
            first = false;
            lastOffset = offset;
            run.worstStepOff = std::max(run.worstStepOff, std::fabs(block.step - 1.0));
            written += kBlock;
        }
    }
    run.resumes = playout.resumes();
    return run;
}

TEST(Playout, SoundIsHeardWhenItsPictureIsSeen)
{
    const SRendererCase cases[] = {
        // In place within the track's lead-in, then moved gradually.
        {"60 frames a second", 1.0 / 60, -1.0, 0.0, -1.0, 0.0, 1.0, 0.0},
        {"25 frames a second", 0.04, -1.0, 0.0, -1.0, 0.0, 1.0, 0.0},
        {"from 60 down to 20 frames a second", 1.0 / 60, 40.0, 0.05, -1.0, 0.0, 36.0, 0.0},
        {"from 20 up to 60 frames a second", 0.05, 40.0, 1.0 / 60, -1.0, 0.0, 36.0, 0.0},
        // One frame of 0.6 s changes nothing: the median of the last frames stands.
        {"25 frames a second, one long frame", 0.04, -1.0, 0.0, 50.0, 0.6, 1.0, 0.0},
        {"25 frames a second, a long first frame", 0.04, -1.0, 0.0, 0.0, 0.3, 1.0, 0.0},
        {"25 frames a second, jittery", 0.04, -1.0, 0.0, -1.0, 0.0, 1.0, 0.0015},
        {"3 frames a second", 1.0 / 3, -1.0, 0.0, -1.0, 0.0, 1.0, 0.0},
    };
    for (const SRendererCase &c : cases) {
        SCOPED_TRACE(c.name);
        const SSeenRun run = simulateSeen(c, 90.0);
        EXPECT_LE(run.worstMs, 2.0 + c.jitterSeconds * 1000.0);
        EXPECT_EQ(run.delayMoves, 0);  // settled, whatever the frames' jitter
        EXPECT_EQ(run.resumes, 0);     // no jump is heard
        EXPECT_LE(run.worstJumpMs, 1.0);
        EXPECT_LE(run.worstStepOff, CPlayout::kMaxCorrection + CPlayout::kDelaySlew + 1e-12);
    }
}

// A frame shown only some presentations after its own (a browser's
// compositor) is timed from its reading to that presentation; frames that
// read no clock are passed over.
TEST(Playout, FrameLatencyCountsTheFramesUntilTheScreen)
{
    const struct {
        int presentations;
        bool everyOtherReads;
        double expected;  // seconds, frames of 40 ms
    } cases[] = {{1, false, 0.04}, {2, false, 0.08}, {3, false, 0.12}, {2, true, 0.08}, {99, false, 0.16}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.presentations);
        CFrameLatency latency(kFrequency, c.presentations);
        for (int frame = 0; frame < 50; ++frame) {
            const int64_t start = frame * kFrequency / 25;
            if (!c.everyOtherReads || frame % 2 == 0)
                latency.read(start + 1000);
            latency.presented(start + kFrequency / 25 + 1000);
            if (frame == 0 && c.presentations > 1) {
                EXPECT_EQ(latency.seconds(), 0.0);  // not on the screen yet
            }
        }
        EXPECT_NEAR(latency.seconds(), c.expected, 1e-9);
    }
}

TEST(Playout, DelayBeforeTheTrackIsHeardTakesEffectAtOnce)
{
    CPlayout playout(kFrequency, kRate);
    playout.start(0);
    playout.delay(0.04);
    const SPlayoutBlock first = playout.next(0, 0.05 * kRate, kBlock);
    EXPECT_NEAR(first.position, 0.01 * kRate, 1e-6);
    EXPECT_DOUBLE_EQ(first.step, 1.0);
    playout.delay(-1.0);  // nonsense is bounded
    EXPECT_GE(playout.next(kBlock * kFrequency / kRate, 0.05 * kRate, kBlock).step, 1.0);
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
