// The flash overlay on the offscreen GL context, on a clock that stands still
// at 0 s: the white it lays over the picture and the state it leaves.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "tests/support/gl_context.h"
#include "timer/timer.h"

namespace {
// Each test runs against a clock held at 0 s, so a flash time is its distance from now. The times
// are written straight into the timer's public fields rather than read from a file.
class Flash : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(context.ok());
        hostUseVirtualClock({60, 1});
        timer.start();
        useFrameProjection();
        glClearColor(0, 0, 0, 1);
    }

    // Puts the real clock back so a later test does not run on the frozen one.
    void TearDown() override { hostUseRealClock(); }

    void setPoints(const std::vector<float> &points)
    {
        // flashCount is kept equal to the vector's size, so the timer never sees a count that
        // disagrees with its list.
        timer.flashPoints = points;
        timer.flashCount = static_cast<int>(points.size());
    }

    CTestGLContext context;
    CTimer timer;
};

// The strength itself is checked with the timer; here, what reaches the picture.
TEST_F(Flash, StrengthBlendsWhiteOverTheWholeView)
{
    struct SCase {
        const char *name;
        std::vector<float> points;
        float alpha;
        int grey;
    };
    for (const SCase &c : {
             // The clear is black and the expected grey is alpha times 255, rounded: 0.5 gives
             // 127.5, read as 128; 0.1 gives 25.5, read as 26; 0.06 gives 15.3, read as 15. A sum
             // above 1 saturates at 255, such as the 1.5 from a point at 0 s plus one at 0.025 s.
             SCase{"no flash times", {}, 0.0f, 0},
             SCase{"0.015 s before", {-0.015f}, 1.0f, 255},
             SCase{"0.025 s", {0.025f}, 0.5f, 128},
             SCase{"0.105 s", {0.105f}, 0.1f, 26},
             SCase{"full plus a half", {0.0f, 0.025f}, 1.5f, 255},
             SCase{"far tails add up", {-1.005f, 1.005f, 0.255f}, 0.06f, 15},
         }) {
        SCOPED_TRACE(c.name);
        setPoints(c.points);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        timer.drawFlash();
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // The current colour keeps the sum; only the colour buffer clamps it.
        EXPECT_FLOAT_EQ(colour[3], c.alpha);
        // Corners and the middles of the bottom and top rows are sampled, so the white must cover
        // the whole view. Red equal to blue checks that the layer is grey, not tinted.
        for (int x : {0, 400, 799}) {
            for (int y : {0, 599}) {
                unsigned char rgba[4];
                context.pixel(x, y, rgba);
                EXPECT_NEAR(rgba[0], c.grey, 1) << x << "," << y;
                EXPECT_EQ(rgba[0], rgba[2]);
            }
        }
    }
}

// Every capability is first set opposite to what drawFlash must leave, so each check proves
// drawFlash set it. Even with no flash times, it ends with blending off, depth test, texturing and
// lighting on, and texgen off. It also restores the source-alpha blend function, sets white at
// alpha 0 and leaves the modelview matrix untouched.
TEST_F(Flash, LeavesTheTintQuadsStateEvenWithoutFlashTimes)
{
    setPoints({});
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glTranslatef(1, 2, 3);
    GLfloat before[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    timer.drawFlash();
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    GLfloat colour[4], after[16];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), (std::vector<float>{1, 1, 1, 0}));
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(std::vector<float>(after, after + 16), std::vector<float>(before, before + 16));
}
}  // namespace
