// The frames the demo draws exactly at the timeline's cuts, on the virtual
// clock: each is covered in white by its flash. At 24.000 s no scene draws,
// so without a flash that frame would be black.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/demo.h"
#include "platform/host.h"
#include "tests/support/cuts.h"

namespace {

double whiteShare(const unsigned char *rgba, int w, int h)
{
    long white = 0;
    for (long i = 0; i < static_cast<long>(w) * h; ++i)
        white += rgba[4 * i] >= 250 && rgba[4 * i + 1] >= 250 && rgba[4 * i + 2] >= 250;
    return static_cast<double>(white) / (static_cast<double>(w) * h);
}

TEST(CutFrames, AreCoveredInWhite)
{
    const std::vector<STimelineMoment> cuts = flashedMoments();
    size_t next = 0;
    bool sawEmptySlot = false;
    std::vector<std::string> seen;
    const int status = hostRunHeadless({1, 1}, [&](const unsigned char *rgba, int w, int h) {
        if (next < cuts.size() && std::fabs(g_time - cuts[next].seconds) < 1e-5) {
            sawEmptySlot |= timelineSlot(g_time) == ETimelineSlot::None;
            const double white = whiteShare(rgba, w, h);
            EXPECT_GT(white, 0.999) << cuts[next].name << " at " << g_time << " s";
            seen.push_back(cuts[next].name);
            ++next;
        }
        // The next frame at the next cut, then on to the end.
        const double target = next < cuts.size() ? cuts[next].seconds : kTimelineEnd + 1.0;
        const long long ns = std::max(1000000LL, std::llround((target - g_time) * 1e9));
        hostSetVirtualFrameRate({1000000000, ns});
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen.size(), cuts.size());
    // The frame of 24.000 s, where no scene draws, was among them.
    EXPECT_TRUE(sawEmptySlot);
}

}  // namespace
