// The flash list parses with the demo's reader, is sorted, lies inside the
// timeline on the track's beats, and marks every cut of the timeline.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "app/datafiles.h"
#include "app/timeline.h"
#include "tests/support/cuts.h"
#include "timer/timer.h"
#include "tools/datagen/beatgrid.h"

namespace {

std::vector<float> readFlashes()
{
    std::ifstream file(datafile::g_timer);
    CTimer reader;
    reader.flashPoints.clear();
    reader.readPoints(file);
    return reader.flashPoints;
}

TEST(Flashpoints, ReadWholeSortedAndInsideTheTimeline)
{
    std::ifstream file(datafile::g_timer);
    ASSERT_TRUE(file.good());
    int lines = 0;
    std::string line;
    while (std::getline(file, line))
        ++lines;
    const std::vector<float> flashes = readFlashes();
    // Every line is a number: the reader stops at the first thing that is not.
    ASSERT_EQ(static_cast<int>(flashes.size()), lines);
    ASSERT_GT(flashes.size(), 20u);
    for (size_t i = 0; i < flashes.size(); ++i) {
        EXPECT_GT(flashes[i], 0.0f);
        EXPECT_LT(flashes[i], kTimelineEnd);
        if (i > 0) {
            EXPECT_GT(flashes[i], flashes[i - 1]);
        }
    }
}

TEST(Flashpoints, LieOnTheTracksBeats)
{
    for (float t : readFlashes())
        EXPECT_LT(std::fabs(nearestBeat(t).offset), 1e-3) << t;
}

// Within a frame of 60 Hz: the frame showing the cut is covered in white.
TEST(Flashpoints, MarkEveryCutOfTheTimelineWithinAFrame)
{
    const std::vector<float> flashes = readFlashes();
    for (const STimelineMoment &cut : flashedMoments()) {
        double nearest = 1e9;
        for (float t : flashes)
            nearest = std::min(nearest, std::fabs(t - cut.seconds));
        EXPECT_LE(nearest, 1.0 / 60.0) << cut.name << " at " << cut.seconds << " s";
    }
}

// From the first credit to the finale's fade, no stretch goes 8 s without a
// flash: the flashes carry the beat, and a long dark stretch reads as a stall.
TEST(Flashpoints, LeaveNoLongDarkStretch)
{
    std::vector<double> marks = {kCreditQuennFrom};
    for (float t : readFlashes())
        marks.push_back(t);
    marks.push_back(kRoomFadeFrom);
    for (size_t i = 1; i < marks.size(); ++i) {
        if (marks[i - 1] >= kCreditQuennFrom && marks[i] <= kRoomFadeFrom) {
            EXPECT_LT(marks[i] - marks[i - 1], 8.0)
                << "no flash from " << marks[i - 1] << " to " << marks[i] << " s";
        }
    }
}

}  // namespace
