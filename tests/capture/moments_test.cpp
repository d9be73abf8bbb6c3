// --list-moments: what scripts and the build read instead of the headers
// holds every moment by its name, scenes that tile the timeline, and
// pictured moments inside their scenes.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/timeline.h"
#include "tools/capture/moments.h"

namespace {

struct SListedScene {
    std::string name;
    double start;
    double end;
};

TEST(MomentListing, HoldsTheTimelineLineByLine)
{
    std::istringstream lines(timelineListing());
    std::map<std::string, double> moments;
    std::vector<SListedScene> scenes;
    std::vector<std::pair<std::string, double>> pictured;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind, name;
        double a = -1.0, b = -1.0;
        fields >> kind >> name >> a;
        ASSERT_FALSE(fields.fail()) << line;
        if (kind == "moment") {
            moments[name] = a;
        } else if (kind == "scene") {
            fields >> b;
            ASSERT_FALSE(fields.fail()) << line;
            scenes.push_back({name, a, b});
        } else {
            ASSERT_EQ(kind, "pictured") << line;
            pictured.push_back({name, a});
        }
        std::string rest;
        EXPECT_FALSE(fields >> rest) << "more fields than its kind has: " << line;
    }

    ASSERT_EQ(moments.size(), sizeof kTimelineMoments / sizeof kTimelineMoments[0]);
    for (const STimelineMoment &m : kTimelineMoments)
        EXPECT_DOUBLE_EQ(moments[m.name], m.seconds) << m.name;

    // Scene after scene, from the start to the end of the timeline.
    ASSERT_EQ(scenes.size(), static_cast<size_t>(kSceneCount));
    EXPECT_EQ(scenes.front().start, moments["kIntroStart"]);
    EXPECT_EQ(scenes.back().end, moments["kTimelineEnd"]);
    for (size_t i = 0; i < scenes.size(); ++i) {
        EXPECT_EQ(scenes[i].name, timelineScene(static_cast<int>(i)).name);
        EXPECT_LT(scenes[i].start, scenes[i].end) << scenes[i].name;
        if (i > 0) {
            EXPECT_EQ(scenes[i].start, scenes[i - 1].end) << scenes[i].name;
        }
    }

    // Every scene in the picture, each frame inside the scene it names.
    std::map<std::string, int> shown;
    for (const auto &p : pictured) {
        ++shown[p.first];
        bool inside = false;
        for (const SListedScene &s : scenes)
            inside = inside || (s.name == p.first && p.second > s.start && p.second < s.end);
        EXPECT_TRUE(inside) << p.first << " at " << p.second;
    }
    EXPECT_EQ(shown.size(), scenes.size());
}

}  // namespace
