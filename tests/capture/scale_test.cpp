// Frames scaled to other picture sizes: shape kept between black bars,
// upright, flat colours exact, and shrinking averages rather than skips.
#include <gtest/gtest.h>

#include <vector>

#include "tools/capture/scale.h"

namespace {
// An 800 x 600 RGBA frame as GL reads it: `fill(x, y)` with y from the bottom.
template <typename F> std::vector<unsigned char> frame(F fill)
{
    std::vector<unsigned char> rgba(800 * 600 * 4);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            unsigned char *p = &rgba[(static_cast<size_t>(y) * 800 + x) * 4];
            fill(x, y, p);
            p[3] = 255;
        }
    return rgba;
}

struct SPicture {
    int width;
    int height;
    std::vector<unsigned char> rgb;
    const unsigned char *at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

SPicture scaled(const std::vector<unsigned char> &rgba, int width, int height)
{
    const CPictureScaler scaler(800, 600, width, height);
    SPicture picture{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height * 3)};
    scaler.scale(rgba.data(), picture.rgb.data());
    return picture;
}

TEST(PictureScaler, WideSizesKeepFourToThreeBetweenBlackBars)
{
    // Bottom half green, top half red, in GL's bottom-first rows.
    const auto rgba = frame([](int, int y, unsigned char *p) {
        p[0] = y >= 300 ? 200 : 0;
        p[1] = y < 300 ? 150 : 0;
        p[2] = 10;
    });
    const SPicture p = scaled(rgba, 1920, 1080);
    for (int y : {0, 500, 1079})
        for (int x : {0, 239, 1680, 1919}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(p.at(x, y)[0] + p.at(x, y)[1] + p.at(x, y)[2], 0);
        }
    // Upright, and flat areas keep their exact colour.
    for (int x : {240, 960, 1679}) {
        EXPECT_EQ(p.at(x, 100)[0], 200);
        EXPECT_EQ(p.at(x, 100)[2], 10);
        EXPECT_EQ(p.at(x, 1000)[1], 150);
    }
}

TEST(PictureScaler, ShrinkingAveragesFineDetail)
{
    // One-pixel stripes of black and white: halved they must read as grey,
    // not as whichever stripe a sample happens to land on.
    const auto rgba = frame([](int x, int, unsigned char *p) { p[0] = p[1] = p[2] = x % 2 ? 255 : 0; });
    const SPicture p = scaled(rgba, 400, 300);
    for (int x : {10, 11, 200, 201, 389})
        EXPECT_NEAR(p.at(x, 150)[0], 128, 8) << x;
}
}  // namespace
