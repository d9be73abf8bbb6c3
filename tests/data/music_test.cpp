// The score as a musician reads it: no two notes heard together a semitone
// apart, a lead that develops, and the finale's cuts on its downbeats.
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "app/timeline.h"
#include "tools/datagen/score.h"

namespace {

// Any two notes heard together a semitone or a minor ninth apart clash; the
// lead's echo counts, since it carries a note into the next chord.
TEST(Music, NoTwoNotesHeardTogetherASemitoneApart)
{
    int steps = 0;
    for (int bar = 0; bar < kBarCount - 1; ++bar) {
        for (int s = 0; s < 4 * barBeats(bar); ++s) {
            const std::vector<SSounding> notes = soundingNotes(bar, s);
            steps += notes.size() > 4;
            for (size_t i = 0; i < notes.size(); ++i)
                for (size_t j = i + 1; j < notes.size(); ++j) {
                    const int apart = std::abs(notes[i].note - notes[j].note);
                    EXPECT_TRUE(apart != 1 && apart != 13)
                        << "bar " << bar << " sixteenth " << s << ": " << notes[i].part << " "
                        << notes[i].note << " against " << notes[j].part << " " << notes[j].note;
                }
        }
    }
    // The check saw the parts together, not only the pad.
    EXPECT_GT(steps, 500);
}

// The lead's bars by their notes: at least twelve different ones, none heard
// more than four times, so that the tune develops instead of looping a phrase.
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

// The finale's camera cuts fall on downbeats, two bars apart, at a steady
// dance tempo between them.
TEST(Music, GlowCutsFallOnDownbeats)
{
    const double cuts[] = {kRoomWaypoint1, kRoomWaypoint2, kRoomWaypoint3,
                           kRoomWaypoint4, kRoomWaypoint5, kRoomWaypoint6};
    for (size_t i = 0; i < std::size(cuts); ++i) {
        const SBeatPosition at = nearestBeat(cuts[i]);
        EXPECT_LT(std::fabs(at.offset), 1e-6) << cuts[i];
        EXPECT_EQ(at.beat, 0) << cuts[i];
        if (i == 0)
            continue;
        const SBeatPosition before = nearestBeat(cuts[i - 1]);
        EXPECT_EQ(at.bar - before.bar, 2) << cuts[i];
        const double bpm = 60.0 * 8.0 / (cuts[i] - cuts[i - 1]);
        EXPECT_GE(bpm, 123.0) << cuts[i];
        EXPECT_LE(bpm, 126.5) << cuts[i];
    }
}

}  // namespace
