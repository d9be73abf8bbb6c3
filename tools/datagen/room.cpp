// The finale's room: near-black navy panels lined with thin cyan and magenta
// neon, a dark blue floor, so the glow added over it reads as coloured light.
// Walls, floor and ceiling tile where the room repeats them; neon lines keep a
// soft edge, since far walls and the grazing floor are drawn shrunk without
// mipmaps.
#include <algorithm>
#include <cmath>

#include "app/datafiles.h"
#include "mesh/pi.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/text.h"

namespace {

const SColor kCyan = {0.25f, 0.9f, 1.0f, 1};
const SColor kMagenta = {1.0f, 0.25f, 0.8f, 1};
const SColor kViolet = {0.5f, 0.2f, 1.0f, 1};
// The walls', floor's and ceiling's lights, held under the glow so that it
// stays the brightest thing in the room.
const float kLines = 0.42f;

// c with light added to it, k of its strength.
SColor lit(SColor c, SColor light, float k)
{
    return {c.r + light.r * k, c.g + light.g * k, c.b + light.b * k, c.a};
}

// A neon tube seen d pixels off its axis: a core `width` wide in a halo.
float neon(float d, float width, float halo)
{
    return clamp01(1.0f - std::fabs(d) / width) + 0.45f * std::exp(-d * d / (2 * halo * halo));
}

// Distance in pixels from position p to the nearest multiple of `period`.
float toLine(float p, float period)
{
    const float f = std::fmod(p, period);
    return std::fmin(f, period - f);
}

// One wall tile of n pixels, four near-black navy panels with grooves
// between them; a thin cyan tube in the horizontal groove, a magenta one at
// the tile's edge. Dark, so the glow's fire stands out against it.
SColor wallAt(int x, int y, int n)
{
    const float fx = static_cast<float>(x % n) + 0.5f, fy = static_cast<float>(y % n) + 0.5f;
    const float noise = fractalNoise(fx / n * 4, fy / n * 4, 4, 3, 91);
    // Panels in turn navy and blue-black, like a faint checkerboard.
    const float half = n / 2.0f;
    const bool navy = (static_cast<int>(fx / half) + static_cast<int>(fy / half)) % 2 == 1;
    SColor c = navy ? mix({0.0f, 0.02f, 0.12f, 1}, {0.01f, 0.05f, 0.2f, 1}, noise)
                    : mix({0.02f, 0.0f, 0.07f, 1}, {0.05f, 0.01f, 0.14f, 1}, noise);
    // Panels: a lit top-left bevel, a dark groove.
    const float gx = toLine(fx, half), gy = toLine(fy, half);
    const float groove = std::fmin(gx, gy);
    if (groove < 2.0f)
        c = {0.0f, 0.0f, 0.03f, 1};
    else if (groove < 4.0f && (std::fmod(fx, half) < 4.0f || std::fmod(fy, half) < 4.0f))
        c = lit(c, kViolet, 0.1f);
    // Thin tubes with a short halo: lines of light, not a flood.
    c = lit(c, kCyan, kLines * neon(toLine(fy + half, static_cast<float>(n)), 1.6f, 4.0f));
    c = lit(c, kMagenta, kLines * neon(toLine(fx, static_cast<float>(n)), 1.6f, 4.0f));
    return c;
}

CRaster wall(int n, int tilesX, int tilesY)
{
    return painted(n * tilesX, n * tilesY, [&](int x, int y) { return wallAt(x, y, n); });
}

const int kWallTile = 128;

// The screen's two by two wall tiles: a flat screen on them, showing the
// demo's title in neon on its violet night.
CRaster tvegg(CFont &bold)
{
    CRaster r = wall(kWallTile, 2, 2);
    const int n = r.width;
    const int x0 = n * 5 / 64, x1 = n - x0, y0 = n * 14 / 64, y1 = n * 50 / 64;  // the set
    for (int y = y0 - 6; y < y1 + 10; ++y)
        for (int x = x0 - 6; x < x1 + 6; ++x) {
            const float dx = std::fmax(0.0f, std::fmax(float(x0 - x), float(x - x1 + 1)));
            const float dy = std::fmax(0.0f, std::fmax(float(y0 + 4 - y), float(y - y1 - 3)));
            r.blend(x, y, {0, 0, 0, 1}, 0.7f * clamp01(1.0f - std::sqrt(dx * dx + dy * dy) / 6.0f));
        }
    const int sx0 = x0 + 6, sx1 = x1 - 6, sy0 = y0 + 6, sy1 = y1 - 6;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const bool inside = x >= sx0 && x < sx1 && y >= sy0 && y < sy1;
            if (!inside) {
                const float edge = std::fmin(std::fmin(x - x0, x1 - 1 - x), std::fmin(y - y0, y1 - 1 - y));
                r.at(x, y) = lit({0.02f, 0.02f, 0.05f, 1}, kCyan, edge < 1.5f ? 0.5f : 0.0f);
                continue;
            }
            const float fx = float(x - sx0) / (sx1 - sx0), fy = float(y - sy0) / (sy1 - sy0);
            const float band = std::exp(-std::pow((fy - 0.5f) * 3.0f, 2.0f));
            const float n2 = fractalNoise(fx * 5, fy * 5, 1 << 10, 3, 61);
            SColor c = mix({0.05f, 0.02f, 0.12f, 1}, {0.3f, 0.06f, 0.36f, 1}, band * (0.5f + 0.5f * n2));
            const float scan = 0.9f + 0.1f * std::sin(y * kPiF * 0.5f);
            r.at(x, y) = scaled(c, scan);
        }
    const int cx = (sx0 + sx1) / 2, mid = (sy0 + sy1) / 2;
    for (int x = sx0; x < sx1; ++x)
        r.blend(x, mid + 8, kMagenta, 0.8f * std::exp(-std::pow((x - cx) / 50.0f, 2.0f)));
    // Bright: the last camera ends on this screen, so the name has to read
    // through the room's dark and the glow's fading copies.
    glowText(r, bold, "2468", 34, cx, mid - 14, {1.0f, 0.85f, 1.0f, 1}, {1.0f, 0.25f, 0.85f, 0.8f}, 8, 2);
    glowText(r, bold, "fjolbar", 30, cx, mid + 38, {0.8f, 1.0f, 1.0f, 1}, {0.15f, 0.75f, 1.0f, 0.8f}, 8, 1);
    return r;
}

// Dark coffers, a violet light panel in the middle of each.
CRaster tak()
{
    const int n = 128;
    return painted(n, n, [&](int x, int y) {
        const float fx = (x + 0.5f) / n - 0.5f, fy = (y + 0.5f) / n - 0.5f;
        const float toBeam = 0.5f - std::fmax(std::fabs(fx), std::fabs(fy));
        const float noise = fractalNoise(x / 16.0f, y / 16.0f, 8, 2, 43);
        SColor c = toBeam < 0.06f ? SColor{0.06f, 0.02f, 0.16f, 1} : SColor{0.12f, 0.01f, 0.2f, 1};
        c = scaled(c, 0.8f + 0.4f * noise);
        const float panel = std::fmax(std::fabs(fx), std::fabs(fy));
        c = lit(c, kViolet, 0.8f * kLines * clamp01((0.16f - panel) / 0.02f));
        c = lit(c, kMagenta, 0.35f * kLines * std::exp(-panel * panel / 0.02f));
        return lit(c, kCyan, 0.5f * kLines * neon((toBeam - 0.06f) * n, 1.2f, 2.5f));
    });
}

// A dark floor under a cyan grid, two by two cells a tile.
CRaster gulv()
{
    const int n = 128, cell = n / 2;
    return painted(n, n, [&](int x, int y) {
        const float fx = x + 0.5f, fy = y + 0.5f;
        const float sheen = fractalNoise(fx / 32, fy / 32, 4, 3, 52);
        SColor c = mix({0.01f, 0.04f, 0.2f, 1}, {0.03f, 0.1f, 0.32f, 1}, sheen);
        const float line = std::fmin(toLine(fx, float(cell)), toLine(fy, float(cell)));
        return lit(c, kCyan, 0.8f * kLines * neon(line, 2.0f, 8.0f));
    });
}

// A dark drum: violet-black metal staves along it, glowing cyan hoops around
// it. One picture spans half the barrel, about a hundred pixels wide.
CRaster tonne()
{
    const int n = 128, kStaves = 12;
    return painted(n, n, [&](int x, int y) {
        const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
        const float staveF = u * kStaves;
        const float across = staveF - std::floor(staveF);
        const float brushed = fractalNoise(across * 2.0f, v * 24.0f, 1 << 10, 3, 21);
        SColor c = mix({0.05f, 0.03f, 0.1f, 1}, {0.16f, 0.08f, 0.26f, 1}, brushed);
        // A lit ridge along each stave, dark seams between them.
        const float edge = std::fmin(across, 1.0f - across);
        c = scaled(c, 0.4f + 0.6f * clamp01(edge * 8.0f) +
                          0.4f * std::exp(-std::pow((across - 0.35f) * 6, 2.0f)));
        for (float hoop : {0.10f, 0.30f, 0.70f, 0.90f})
            c = lit(c, hoop == 0.30f || hoop == 0.70f ? kCyan : kMagenta,
                    0.8f * neon((v - hoop) * n, 2.5f, 4.0f));
        return c;
    });
}

}  // namespace

std::vector<SPicture> makeRoomTextures()
{
    CFont bold(kFontBold);
    std::vector<SPicture> out;
    out.push_back({datafile::g_texTonne, tonne()});
    out.push_back({datafile::g_texTvegg, tvegg(bold)});
    out.push_back({datafile::g_texVegg, wall(kWallTile, 1, 1)});
    out.push_back({datafile::g_texTak, tak()});
    out.push_back({datafile::g_texGulv, gulv()});
    return out;
}
