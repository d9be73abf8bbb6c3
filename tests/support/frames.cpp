// Picture checks for whole-demo runs.
#include "tests/support/frames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "timer/timer.h"

// Each flash point adds 1/m, where m is the hundredths between t and that point, truncated toward
// zero, so within 0.01 of any point the veil is 1. One point 0.05 s away gives 0.2 and one 0.5 s
// away gives 0.02, and the sum is capped at 1.
float flashVeil(float t)
{
    double sum = 0.0;
    for (float p : g_timer.flashPoints) {
        const int m = std::abs(static_cast<int>((static_cast<double>(t) - p) * 100.0));
        if (m == 0)
            return 1.0f;
        sum += 1.0 / m;
    }
    return static_cast<float>(std::min(sum, 1.0));
}

void keepLeastFlashed(SKeptFrame &slot, const unsigned char *rgba, float t)
{
    const float veil = flashVeil(t);
    // Only a strictly lower veil replaces the kept frame, so among equally veiled frames the first
    // stays, and an empty slot always takes the frame.
    if (slot.kept && veil >= slot.veil)
        return;
    slot.kept = true;
    slot.time = t;
    slot.veil = veil;
    // rgba must hold a whole kFrameWidth by kFrameHeight frame at four bytes a pixel.
    slot.rgba.assign(rgba, rgba + static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
}

// This only clips to the frame: for a rectangle that is reversed or wholly outside, the callers'
// loops never run and they return 0.
SRect clipToFrame(SRect r)
{
    return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, kFrameWidth), std::min(r.y1, kFrameHeight)};
}

SRect shrink(SRect r, int by)
{
    return {r.x0 + by, r.y0 + by, r.x1 - by, r.y1 - by};
}

namespace {

// There is no bounds check here; the callers clip first or loop within the frame.
const unsigned char *at(const SKeptFrame &f, int x, int y)
{
    return f.rgba.data() + (static_cast<size_t>(y) * kFrameWidth + x) * 4;
}

// Alpha is ignored; only red, green and blue count.
int largestDifference(const unsigned char *p, const unsigned char *q)
{
    int d = 0;
    for (int c = 0; c < 3; ++c)
        d = std::max(d, std::abs(p[c] - q[c]));
    return d;
}

bool contains(SRect r, int x, int y)
{
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

}  // namespace

// The mean of the three channel means equals the mean per-pixel luma, since each is taken over the
// same clipped pixels.
double meanLuma(const SKeptFrame &f, SRect r)
{
    return (meanChannel(f, r, 0) + meanChannel(f, r, 1) + meanChannel(f, r, 2)) / 3.0;
}

double meanChannel(const SKeptFrame &f, SRect r, int channel)
{
    r = clipToFrame(r);
    double sum = 0.0;
    long count = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++count)
            sum += at(f, x, y)[channel];
    return count ? sum / count : 0.0;
}

double changedShare(const SKeptFrame &a, const SKeptFrame &b, SRect r, int threshold)
{
    r = clipToFrame(r);
    long changed = 0;
    long count = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++count)
            changed += largestDifference(at(a, x, y), at(b, x, y)) > threshold ? 1 : 0;
    return count ? static_cast<double>(changed) / count : 0.0;
}

// Every pixel is tested against every rectangle, unclipped, since contains works off the frame
// too; when every pixel is excluded the share is 0.
double changedShareOutside(const SKeptFrame &a, const SKeptFrame &b, const std::vector<SRect> &inside,
                           int threshold)
{
    long changed = 0;
    long count = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            bool skip = false;
            for (const SRect &r : inside)
                skip = skip || contains(r, x, y);
            if (skip)
                continue;
            ++count;
            changed += largestDifference(at(a, x, y), at(b, x, y)) > threshold ? 1 : 0;
        }
    return count ? static_cast<double>(changed) / count : 0.0;
}

double whiteShare(const SKeptFrame &f, SRect r, int floor)
{
    return whiteShare(f.rgba.data(), r, floor);
}

// Rows are kFrameWidth pixels apart, so rgba must be a whole frame.
double whiteShare(const unsigned char *rgba, SRect r, int floor)
{
    r = clipToFrame(r);
    long white = 0;
    long count = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++count) {
            const unsigned char *p = rgba + (static_cast<size_t>(y) * kFrameWidth + x) * 4;
            white += (p[0] >= floor && p[1] >= floor && p[2] >= floor) ? 1 : 0;
        }
    return count ? static_cast<double>(white) / count : 0.0;
}

namespace {

const unsigned char *pixel(const unsigned char *rgba, int x, int y)
{
    return rgba + (static_cast<size_t>(y) * kFrameWidth + x) * 4;
}

double luma(const unsigned char *p)
{
    return (p[0] + p[1] + p[2]) / 3.0;
}

// Calls visit(pixel) for each pixel of the rectangle; returns how many.
template <typename F> long forEachPixel(const unsigned char *rgba, SRect r, F visit)
{
    r = clipToFrame(r);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            visit(pixel(rgba, x, y));
    // The count comes from the clipped size and equals the number of visits, with reversed edges
    // counted as zero.
    return static_cast<long>(std::max(0, r.x1 - r.x0)) * std::max(0, r.y1 - r.y0);
}

}  // namespace

double meanSaturation(const unsigned char *rgba, SRect r)
{
    double sum = 0.0;
    const long count = forEachPixel(rgba, r, [&](const unsigned char *p) {
        const int high = std::max({p[0], p[1], p[2]}), low = std::min({p[0], p[1], p[2]});
        // For example, (200, 100, 50) gives (200 - 50) / 200 = 0.75, and a black pixel counts 0
        // toward the mean.
        sum += high > 0 ? static_cast<double>(high - low) / high : 0.0;
    });
    return count ? sum / count : 0.0;
}

double lumaSpread(const unsigned char *rgba, SRect r)
{
    double sum = 0.0, squares = 0.0;
    const long count = forEachPixel(rgba, r, [&](const unsigned char *p) {
        sum += luma(p);
        squares += luma(p) * luma(p);
    });
    if (!count)
        return 0.0;
    const double mean = sum / count;
    // This is the population variance, the mean of squares less the squared mean: half the pixels
    // at 0 and half at 100 give 5000 - 2500, so 50. The max guards against a tiny negative from
    // rounding.
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

double fineDetailChange(const unsigned char *a, const unsigned char *b, SRect r)
{
    // The rectangle is inset one pixel from each frame edge so that every 3 x 3 neighbourhood lies
    // inside the frame.
    r = {std::max(r.x0, 1), std::max(r.y0, 1), std::min(r.x1, kFrameWidth - 1),
         std::min(r.y1, kFrameHeight - 1)};
    auto detail = [](const unsigned char *rgba, int x, int y) {
        double around = 0.0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                around += luma(pixel(rgba, x + dx, y + dy));
        // The centre is one of the nine, so a lone 90 on black gives 90 - 10 = 80.
        return luma(pixel(rgba, x, y)) - around / 9.0;
    };
    double sum = 0.0;
    long count = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++count)
            sum += std::fabs(detail(a, x, y) - detail(b, x, y));
    return count ? sum / count : 0.0;
}

double lumaChange(const unsigned char *a, const unsigned char *b, SRect r)
{
    r = clipToFrame(r);
    double sum = 0.0;
    long count = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++count)
            sum += std::fabs(luma(pixel(a, x, y)) - luma(pixel(b, x, y)));
    return count ? sum / count : 0.0;
}
