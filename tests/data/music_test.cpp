// The score as a musician reads it: the lead never a minor ninth (or a
// semitone) above the chord under it, a lead that develops,
// and the finale's beat in step with its glow's pulse to the end.
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "app/timeline.h"
#include "scenes/timing.h"
#include "tools/datagen/score.h"

namespace {

TEST(Music, LeadIsNeverAMinorNinthAboveThePad)
{
    int notes = 0;
    for (int bar = 0; bar < kBarCount; ++bar) {
        const SBarPlan p = planBar(bar);
        if (!p.lead || !p.pad)
            continue;
        for (int step = 0; step < 2 * p.beats; ++step) {
            const int note = p.lead[step];
            if (note <= 0)
                continue;
            ++notes;
            for (int padNote : p.chord)
                EXPECT_NE(((note - padNote) % 12 + 12) % 12, 1)
                    << "bar " << bar << " step " << step << ": lead " << note << " over pad " << padNote;
        }
    }
    EXPECT_GT(notes, 100);
}

// The lead's bars by their notes: many different ones (a single eight-bar
// phrase once had seven), none heard more than four times.
TEST(Music, LeadDevelops)
{
    std::map<std::vector<int>, int> heard;
    for (int bar = 0; bar < kBarCount; ++bar) {
        const SBarPlan p = planBar(bar);
        if (p.lead)
            ++heard[std::vector<int>(p.lead, p.lead + 2 * p.beats)];
    }
    EXPECT_GE(heard.size(), 12u);
    for (const auto &bar : heard)
        EXPECT_LE(bar.second, 4) << "a bar of the lead starting with " << bar.first[0];
}

// The spread peaks when sin(13.3 t) is 1; within 20 degrees of a peak the
// spread is above 6 + 5 cos(20 degrees).
TEST(Music, GlowBeatsStayWithin20DegreesOfThePulsePeak)
{
    const float nearPeak = static_cast<float>(6.0 + 5.0 * std::cos(20.0 * 3.14159265358979323846 / 180.0));
    int beats = 0;
    for (int beat = barFirstBeat(0);; ++beat) {
        const double t = beatTime(beat);
        if (t > kTimelineEnd)
            break;
        if (t < kRoomStart + kRoomGlowFrom - 0.1)
            continue;
        ++beats;
        EXPECT_GT(roomGlowSpread(static_cast<float>(t)), nearPeak) << "beat at " << t << " s";
    }
    EXPECT_GT(beats, 50);
}

}  // namespace
