// Every picture the demo reads opens through the demo's own readers with
// power-of-two sides and the expected depth, and in an independent tool at the
// same size.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/datafiles.h"
#include "image/jpeg.h"
#include "image/tga.h"
#include "tests/support/command.h"

namespace {

struct SImageCase {
    const char *path;
    bool tga;  // 32-bit TGA with alpha; otherwise a colour JPEG
};

// Every picture of the demo's list, each once.
std::vector<SImageCase> listedImages()
{
    std::vector<SImageCase> images;
    std::set<std::string> seen;
    for (const SDataFile &file : kDataFiles) {
        const bool picture = file.kind == EDataKind::Jpeg || file.kind == EDataKind::Tga;
        if (picture && seen.insert(file.path).second)
            images.push_back({file.path, file.kind == EDataKind::Tga});
    }
    return images;
}

const std::vector<SImageCase> kImages = listedImages();

bool powerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// What the demo's own reader makes of a picture.
struct SDecoded {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bpp = 0;
    int clear = 0;  // pixels at least half see-through
    int solid = 0;  // pixels opaque
};

SDecoded decode(const SImageCase &c)
{
    SDecoded d;
    if (c.tga) {
        auto tga = std::make_unique<CTGA>();
        d.ok = tga->loadImage(c.path);
        d.width = tga->width;
        d.height = tga->height;
        d.bpp = tga->bpp;
        for (int i = 0; d.ok && d.bpp == 32 && i < tga->width * tga->height; ++i) {
            d.clear += tga->data[i * 4 + 3] <= 128;
            d.solid += tga->data[i * 4 + 3] == 255;
        }
    } else {
        auto jpeg = std::make_unique<Cjpeg>();
        d.ok = jpeg->loadImage(c.path);
        d.width = jpeg->width;
        d.height = jpeg->height;
        d.bpp = jpeg->bpp;
    }
    return d;
}

class ImageFiles : public ::testing::TestWithParam<SImageCase> {};

TEST_P(ImageFiles, OpensInTheDemoReaderWithPowerOfTwoSides)
{
    const SImageCase &c = GetParam();
    const SDecoded d = decode(c);
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(powerOfTwo(d.width) && powerOfTwo(d.height)) << d.width << "x" << d.height;
    EXPECT_EQ(d.bpp, c.tga ? 32 : 24);
    if (c.tga) {
        // Real alpha: some pixels mostly see-through (a wash over a whole
        // scene may leave none quite clear), some opaque.
        EXPECT_GT(d.clear, 0);
        EXPECT_GT(d.solid, 0);
    }
}

TEST_P(ImageFiles, OpensInAnIndependentToolAtTheSameSize)
{
    const SImageCase &c = GetParam();
    const SDecoded d = decode(c);
    ASSERT_TRUE(d.ok);
    const std::string expected = std::string(c.tga ? "TGA" : "JPEG") + " " + std::to_string(d.width) + "x" +
                                 std::to_string(d.height) + "\n";
    EXPECT_EQ(runCommand(std::string("identify -format '%m %wx%h\\n' '") + c.path + "' 2>&1"), expected);
}

// Named by path: "data/textures/tak.jpg" runs as textures_tak_jpg.
std::string caseName(const testing::TestParamInfo<SImageCase> &info)
{
    std::string name = std::string(info.param.path).substr(5);
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(DataSet, ImageFiles, ::testing::ValuesIn(kImages), caseName);

// The TGAs lie with their bottom row first: the descriptor's origin bit is clear.
TEST(ImageFiles, TgaDescriptorSaysBottomRowFirst)
{
    for (const SImageCase &c : kImages) {
        if (!c.tga)
            continue;
        FILE *file = std::fopen(c.path, "rb");
        ASSERT_NE(file, nullptr) << c.path;
        unsigned char header[18];
        ASSERT_EQ(std::fread(header, 1, 18, file), 18u);
        std::fclose(file);
        EXPECT_EQ(header[2], 2) << c.path;
        EXPECT_EQ(header[17], 8) << c.path;  // eight alpha bits, origin bottom left
    }
}

// The spike ball's edges, where its normals turn side-on, read the sphere
// map's rim: a dark rim, or every edge shows a bright one-pixel outline that
// crawls as the ball spins.
TEST(Pictures, SpikeBallSphereMapHasADarkRim)
{
    Cjpeg map;
    ASSERT_TRUE(map.loadImage(datafile::g_texSvarting));
    int brightest = 0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const float dx = (x + 0.5f) / map.width * 2 - 1, dy = (y + 0.5f) / map.height * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 0.96f || d > 1.0f)
                continue;
            const unsigned char *p = map.data + (static_cast<size_t>(y) * map.width + x) * 3;
            brightest = std::max(brightest, (p[0] + p[1] + p[2]) / 3);
        }
    EXPECT_LE(brightest, 40);
}

}  // namespace
