// The credit and greeting texts stay on screen in every frame the scenes show
// them, squashed first frames and growth included, and no greeting ever
// covers the background's figure or its own text.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "app/datafiles.h"
#include "image/jpeg.h"
#include "image/tga.h"
#include "scenes/staging.h"
#include "scenes/timing.h"
#include "tools/datagen/pictures.h"

namespace {

// The white core of the text, as fractions of the image: u from the left,
// v from the bottom (the scenes draw TGA row 0 at the bottom edge).
struct STextBox {
    float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
};

STextBox textBox(const char *path, bool inkAndHalo = false)
{
    CTGA image;
    STextBox box;
    EXPECT_TRUE(image.loadImage(path)) << path;
    EXPECT_EQ(image.bpp, 32) << path;
    if (image.bpp != 32)
        return box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char *p = image.data + (static_cast<size_t>(y) * image.width + x) * 4;
            // The white core, or anything not nearly clear: the halo too.
            if (inkAndHalo ? p[3] < 16 : std::min({p[0], p[1], p[2], p[3]}) < 230)
                continue;
            box.u0 = std::min(box.u0, static_cast<float>(x) / image.width);
            box.u1 = std::max(box.u1, static_cast<float>(x + 1) / image.width);
            box.v0 = std::min(box.v0, static_cast<float>(y) / image.height);
            box.v1 = std::max(box.v1, static_cast<float>(y + 1) / image.height);
        }
    EXPECT_LT(box.u0, box.u1) << "no text found in " << path;
    return box;
}

// The text of an image drawn at (x, y, w, h) lies inside the frame,
// at least `clear` pixels from its edges.
::testing::AssertionResult onScreen(const STextBox &b, int x, int y, int w, int h, float clear)
{
    const float left = x + b.u0 * w, right = x + b.u1 * w, bottom = y + b.v0 * h, top = y + b.v1 * h;
    if (left >= clear && right <= kFrameWidth - clear && bottom >= clear && top <= kFrameHeight - clear)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "text spans x " << left << ".." << right << ", y " << bottom << ".." << top;
}

TEST(Labels, CreditTextsStayOnScreen)
{
    const struct {
        const char *path;
        int x, y;
    } credits[] = {
#define FJOLBAR_CREDIT_AT(texture, from, x, y) {datafile::texture, x, y},
        FJOLBAR_CREDITS(FJOLBAR_CREDIT_AT)
#undef FJOLBAR_CREDIT_AT
    };
    // Nothing grows or moves here: the texts sit well inside.
    for (const auto &c : credits)
        EXPECT_TRUE(onScreen(textBox(c.path), c.x, c.y, kCreditSize, kCreditSize, 20.0f)) << c.path;
}

// The glow's mean colour: pixels half covered, where the halo lies.
std::array<float, 3> glowColour(const char *path)
{
    CTGA image;
    std::array<float, 3> sum = {0, 0, 0};
    int count = 0;
    EXPECT_TRUE(image.loadImage(path)) << path;
    for (int i = 0; image.bpp == 32 && i < image.width * image.height; ++i) {
        const unsigned char *p = image.data + static_cast<size_t>(i) * 4;
        if (p[3] < 40 || p[3] > 200)
            continue;
        for (int c = 0; c < 3; ++c)
            sum[c] += p[c] / 255.0f;
        ++count;
    }
    EXPECT_GT(count, 100) << path;
    for (float &c : sum)
        c /= std::max(count, 1);
    return sum;
}

// Each moment a credit appears it glows in a colour other than those of the
// two moments before, so every appearance is an event of its own.
TEST(Labels, EachCreditMomentHasItsOwnAccent)
{
    const struct {
        const char *path;
        double from;
    } credits[] = {
#define FJOLBAR_CREDIT_FROM(texture, from, x, y) {datafile::texture, from},
        FJOLBAR_CREDITS(FJOLBAR_CREDIT_FROM)
#undef FJOLBAR_CREDIT_FROM
    };
    std::vector<std::array<float, 3>> moments;  // the first credit's colour of each moment
    double from = -1.0;
    for (const auto &credit : credits) {
        const std::array<float, 3> colour = glowColour(credit.path);
        if (credit.from == from)
            continue;
        from = credit.from;
        for (size_t back = 1; back <= 2 && back <= moments.size(); ++back) {
            const std::array<float, 3> &before = moments[moments.size() - back];
            const float distance = std::fabs(colour[0] - before[0]) + std::fabs(colour[1] - before[1]) +
                                   std::fabs(colour[2] - before[2]);
            EXPECT_GT(distance, 0.4f)
                << credit.path << " glows as a credit " << back << " moment(s) before it";
        }
        moments.push_back(colour);
    }
    EXPECT_EQ(moments.size(), 4u);
}

// Greetings A to D.
#define FJOLBAR_GREETING_PATH(texture) datafile::texture,
const char *const kGreetings[kGreetingCount] = {FJOLBAR_GREETINGS(FJOLBAR_GREETING_PATH)};
#undef FJOLBAR_GREETING_PATH

TEST(Labels, GreetingTextsStayOnScreenThroughTheirGrowth)
{
    for (int k = 0; k < kGreetingCount; ++k) {
        const STextBox box = textBox(kGreetings[k]);
        int frames = 0;
        for (float t = 0.0f; t < 12.0f; t += 1.0f / 60.0f) {
            const SGreetingRect r = greetingRect(k, t);
            if (!r.shown)
                continue;
            ++frames;
            ASSERT_TRUE(onScreen(box, r.x, r.y, r.w, r.h, 6.0f)) << kGreetings[k] << " at scene time " << t;
        }
        EXPECT_GT(frames, 170) << kGreetings[k];
    }
}

// Pixels of the greetings background inside a screen rectangle that pass a
// test on their three channels' sum.
template <typename TTest> int pixelsWhere(const SScreenRect &r, TTest test)
{
    Cjpeg jente;
    EXPECT_TRUE(jente.loadImage(datafile::g_texJente));
    int count = 0;
    for (int y = r.y0; jente.data && y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            // Stored top row first, stretched over the frame.
            const int px = x * jente.width / kFrameWidth,
                      py = (kFrameHeight - 1 - y) * jente.height / kFrameHeight;
            const unsigned char *p = jente.data + (static_cast<size_t>(py) * jente.width + px) * 3;
            count += test(p[0] + p[1] + p[2]) ? 1 : 0;
        }
    return count;
}

// No name, its halo included, ever crosses the girl's profile or the closing
// line; and they are there: light text, a dark figure.
TEST(Labels, NoGreetingCoversTheBackgroundsFigureOrText)
{
    auto light = [](int sum) { return sum > 3 * 160; };
    auto dark = [](int sum) { return sum < 3 * 40; };
    const struct {
        const char *name;
        SScreenRect rect;
        bool (*test)(int);
        int atLeast;
    } parts[] = {{"head", kGreetingsHead, dark, 20000}, {"closing line", kGreetingsClosing, light, 1500}};
    for (int k = 0; k < kGreetingCount; ++k) {
        const STextBox b = textBox(kGreetings[k], true);
        for (float t = 0.0f; t < 12.0f; t += 1.0f / 60.0f) {
            const SGreetingRect r = greetingRect(k, t);
            if (!r.shown)
                continue;
            const float left = r.x + b.u0 * r.w, right = r.x + b.u1 * r.w, bottom = r.y + b.v0 * r.h,
                        top = r.y + b.v1 * r.h;
            for (const auto &part : parts) {
                const SScreenRect &at = part.rect;
                const bool apart = left >= at.x1 || right <= at.x0 || bottom >= at.y1 || top <= at.y0;
                ASSERT_TRUE(apart) << kGreetings[k] << " over the " << part.name << " at " << t;
            }
        }
    }
    for (const auto &part : parts)
        EXPECT_GT(pixelsWhere(part.rect, part.test), part.atLeast) << part.name;
}

// Every name is centred in its picture and fills most of its width, so each
// is drawn as large as its growing frame allows.
TEST(Labels, GreetingNamesAreCentredAndWide)
{
    for (const char *path : kGreetings) {
        const STextBox b = textBox(path);
        EXPECT_NEAR((b.u0 + b.u1) / 2, 0.5f, 0.03f) << path;
        EXPECT_GT(b.u1 - b.u0, 0.65f) << path;
    }
}

}  // namespace
