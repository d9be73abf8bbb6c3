// A separable Lanczos resampler from the captured frame to the picture size.
#include "tools/capture/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mesh/pi.h"

namespace {
// The kernel is nonzero only for |x| < 3.
const int kLobes = 3;

// The limit at 0 is 1, which the division cannot give.
double sinc(double x)
{
    return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
}

double lanczos(double x)
{
    return std::fabs(x) < kLobes ? sinc(x) * sinc(x / kLobes) : 0.0;
}

// Adds 0.5 to round, and clamps because the negative lobes can push a result below 0 or above 255.
unsigned char toByte(float value)
{
    return static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, value + 0.5f)));
}
}  // namespace

CPictureScaler::SAxis CPictureScaler::makeAxis(int sourceSize, int size)
{
    SAxis axis;
    // For 1280 source pixels onto 640, ratio 2 gives stretch 2, reach 6 and 13 taps; when
    // enlarging, stretch stays 1, reach 3, 7 taps.
    const double ratio = static_cast<double>(sourceSize) / size;
    // Shrinking widens the filter so that every source pixel counts.
    const double stretch = std::max(1.0, ratio);
    const double reach = kLobes * stretch;
    axis.taps = static_cast<int>(std::ceil(2.0 * reach)) + 1;
    axis.first.resize(size);
    axis.weights.assign(static_cast<size_t>(size) * axis.taps, 0.0f);
    for (int i = 0; i < size; ++i) {
        // Centre of output pixel i in source coordinates: with ratio 2, pixel 0 centres at 0.5 and
        // its taps start at floor(0.5 - 6) + 1 = -5.
        const double centre = (i + 0.5) * ratio - 0.5;
        const int first = static_cast<int>(std::floor(centre - reach)) + 1;
        axis.first[i] = first;
        // Weights are divided by their sum so they add up to 1 and a flat colour stays the same
        // after scaling.
        double sum = 0.0;
        std::vector<double> w(axis.taps);
        for (int t = 0; t < axis.taps; ++t) {
            w[t] = lanczos((first + t - centre) / stretch);
            sum += w[t];
        }
        for (int t = 0; t < axis.taps; ++t)
            axis.weights[static_cast<size_t>(i) * axis.taps + t] = static_cast<float>(w[t] / sum);
    }
    return axis;
}

CPictureScaler::CPictureScaler(int sourceW, int sourceH, int w, int h)
    : width(w), height(h), box(letterboxRect(sourceW, sourceH, w, h)), sourceWidth(sourceW),
      sourceHeight(sourceH), across(makeAxis(sourceW, box.width)), down(makeAxis(sourceH, box.height))
{
}

bool CPictureScaler::scale(const unsigned char *rgba, unsigned char *rgb,
                           const std::atomic<bool> *cancel) const
{
    auto stopped = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    // Clears the whole picture, which makes the bars outside `box` black.
    std::memset(rgb, 0, static_cast<size_t>(width) * height * 3);
    // An empty box leaves an all-black picture.
    if (box.width <= 0 || box.height <= 0)
        return true;
    // Across first, into source rows now top first; edges repeat their pixel.
    std::vector<float> rows(static_cast<size_t>(sourceHeight) * box.width * 3);
    for (int y = 0; y < sourceHeight; ++y) {
        // Checked once per row, so a cancel is seen within one row's work.
        if (stopped())
            return false;
        // Row y counted from the top is row sourceHeight - 1 - y of the bottom-first frame.
        const unsigned char *src = rgba + static_cast<size_t>(sourceHeight - 1 - y) * sourceWidth * 4;
        float *dst = &rows[static_cast<size_t>(y) * box.width * 3];
        for (int x = 0; x < box.width; ++x) {
            const float *w = &across.weights[static_cast<size_t>(x) * across.taps];
            float sum[3] = {0.0f, 0.0f, 0.0f};
            for (int t = 0; t < across.taps; ++t) {
                // Taps before the first or past the last pixel read the edge pixel instead.
                const int sx = std::min(sourceWidth - 1, std::max(0, across.first[x] + t));
                for (int c = 0; c < 3; ++c)
                    sum[c] += w[t] * src[sx * 4 + c];
            }
            for (int c = 0; c < 3; ++c)
                dst[x * 3 + c] = sum[c];
        }
    }
    // Then down, into the box.
    std::vector<float> line(static_cast<size_t>(box.width) * 3);
    for (int y = 0; y < box.height; ++y) {
        if (stopped())
            return false;
        std::fill(line.begin(), line.end(), 0.0f);
        const float *w = &down.weights[static_cast<size_t>(y) * down.taps];
        for (int t = 0; t < down.taps; ++t) {
            // Rows are clamped the same way as columns in the first pass.
            const int sy = std::min(sourceHeight - 1, std::max(0, down.first[y] + t));
            const float *src = &rows[static_cast<size_t>(sy) * box.width * 3];
            for (size_t i = 0; i < line.size(); ++i)
                line[i] += w[t] * src[i];
        }
        // The row lands offset by the letterbox's corner, leaving the bars as cleared.
        unsigned char *dst = rgb + (static_cast<size_t>(box.y + y) * width + box.x) * 3;
        for (size_t i = 0; i < line.size(); ++i)
            dst[i] = toByte(line[i]);
    }
    return true;
}
