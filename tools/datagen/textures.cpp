// Mesh textures. All tile where the meshes repeat them (walls, floor, ceiling,
// tunnel), so their edges match.
#include <algorithm>
#include <cmath>

#include "app/datafiles.h"
#include "tools/datagen/blank.h"
#include "tools/datagen/pictures.h"

namespace {

const float kPi = 3.14159265358979f;

// Laid out as blank.h describes: a tinted glow in the disk, a grey ramp in
// the ring outside it. Small: the glow is smooth and the cubes read single
// colours from it.
CRaster blank()
{
    const int n = 128;
    const SColor glow = {0.45f, 0.78f, 1.0f, 1}, stone = {1.0f, 0.97f, 0.92f, 1};
    return painted(n, n, [&](int x, int y) {
        const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
        const float rho = std::sqrt(dx * dx + dy * dy);
        const float tone = clamp01((rho - kBlankToneInner) / (kBlankToneOuter - kBlankToneInner));
        // Nothing reads the gap between the parts: a smooth blend there keeps
        // the compression's ringing away from both.
        const float k = clamp01((rho - 0.5f) / (kBlankToneInner - 0.5f));
        return mix(scaled(glow, blankGlowValue(std::fmin(rho, 0.5f))), scaled(stone, tone), k);
    });
}

// Wooden staves running along the barrel, with iron hoops around it. One
// picture spans half the barrel, about a hundred pixels wide in the finale.
CRaster tonne()
{
    const int n = 128, kStaves = 12;
    return painted(n, n, [&](int x, int y) {
        const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
        const float staveF = u * kStaves;
        const int stave = static_cast<int>(staveF);
        const float across = staveF - stave;
        const float grain = fractalNoise(across * 3.0f + stave * 7.0f, v * 20.0f, 1 << 10, 3, 21 + stave);
        const float rings = 0.5f + 0.5f * std::sin((across * 6.0f + grain * 4.0f) * kPi);
        const float tone = 0.75f + 0.25f * hash01(static_cast<uint32_t>(stave), 3, 5);
        SColor c = {(0.50f + 0.15f * rings) * tone, (0.30f + 0.08f * rings) * tone,
                    (0.14f + 0.04f * rings) * tone, 1};
        // Dark seams between staves, rounded stave edges.
        const float edge = std::fmin(across, 1.0f - across);
        const float shade = 0.35f + 0.65f * clamp01(edge * 8.0f);
        c = scaled(c, shade);
        // Iron hoops.
        const float hoops[4] = {0.10f, 0.30f, 0.70f, 0.90f};
        for (float hv : hoops) {
            const float d = std::fabs(v - hv);
            if (d < 0.04f) {
                const float lit = 0.22f + 0.4f * std::sqrt(1.0f - d / 0.04f);
                const float rust = fractalNoise(u * 16.0f, v * 4.0f, 16, 2, 77);
                c = {lit * (0.75f + 0.3f * rust), lit * (0.72f + 0.1f * rust), lit * 0.70f, 1};
            }
        }
        return c;
    });
}

// Dark brick: `tilesX` by `tilesY` repeats of one tile of n pixels, four
// courses of two bricks each, offset course by course. Every tile is the same
// picture, so a block of them continues the walls without a seam.
CRaster bricks(int n, int tilesX, int tilesY)
{
    const int kCourses = 4, kBricks = 2;
    const float mortarWidth = n / 64.0f;
    return painted(n * tilesX, n * tilesY, [&](int x, int y) {
        const float fy = float(y % n) / n * kCourses;
        const int course = static_cast<int>(fy);
        const float inCourse = fy - course;
        const float fx = float(x % n) / n * kBricks + (course % 2) * 0.5f;
        const int brick = static_cast<int>(std::floor(fx));
        const float inBrick = fx - brick;
        const float tone =
            0.8f + 0.3f * hash01(static_cast<uint32_t>(brick % kBricks), static_cast<uint32_t>(course), 9);
        const float noise = fractalNoise(float(x % n) / n * 8.0f, float(y % n) / n * 8.0f, 8, 3, 31);
        SColor c = {(0.25f + 0.08f * noise) * tone, (0.14f + 0.04f * noise) * tone,
                    (0.11f + 0.03f * noise) * tone, 1};
        // Mortar joints, in pixels from the brick's edge.
        const float mx = std::fmin(inBrick, 1 - inBrick) * n / kBricks;
        const float my = std::fmin(inCourse, 1 - inCourse) * n / kCourses;
        const float mortar = std::fmin(mx, my) / mortarWidth;
        if (mortar < 1.0f) {
            const float m = 0.15f + 0.04f * noise;
            c = mix({m, m * 0.95f, m * 0.88f, 1}, c, mortar * mortar);
        }
        return c;
    });
}

const int kBrickTile = 128;

// The screen's two by two tiles of the wall: a flat screen on the bricks,
// showing colour bars no brighter than the glow laid over them can take.
CRaster tvegg()
{
    CRaster r = bricks(kBrickTile, 2, 2);
    const int n = r.width;
    const int x0 = n * 5 / 64, x1 = n - x0, y0 = n * 14 / 64, y1 = n * 50 / 64;  // the set
    // A soft shadow on the wall, then the bezel.
    for (int y = y0 - 6; y < y1 + 10; ++y)
        for (int x = x0 - 6; x < x1 + 6; ++x) {
            const float dx = std::fmax(0.0f, std::fmax(float(x0 - x), float(x - x1 + 1)));
            const float dy = std::fmax(0.0f, std::fmax(float(y0 + 4 - y), float(y - y1 - 3)));
            r.blend(x, y, {0, 0, 0, 1}, 0.6f * clamp01(1.0f - std::sqrt(dx * dx + dy * dy) / 6.0f));
        }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float edge = std::fmin(std::fmin(x - x0, x1 - 1 - x), std::fmin(y - y0, y1 - 1 - y));
            const float shade = 0.05f + 0.08f * clamp01(edge / 4.0f);
            r.at(x, y) = {shade, shade, shade * 1.1f, 1};
        }
    const float kBright = 0.62f;
    const SColor bars[7] = {{1, 1, 1, 1},    {1, 1, 0.1f, 1},    {0.1f, 1, 1, 1},   {0.1f, 1, 0.1f, 1},
                            {1, 0.1f, 1, 1}, {1, 0.1f, 0.1f, 1}, {0.1f, 0.1f, 1, 1}};
    const int sx0 = x0 + 8, sx1 = x1 - 8, sy0 = y0 + 8, sy1 = y1 - 8;
    for (int y = sy0; y < sy1; ++y)
        for (int x = sx0; x < sx1; ++x) {
            const float fx = float(x - sx0) / (sx1 - sx0), fy = float(y - sy0) / (sy1 - sy0);
            SColor c = bars[std::min(6, static_cast<int>(fx * 7))];
            if (fy > 0.7f) {
                const float g = fy > 0.85f ? 0.08f : fx;
                c = {g, g, g, 1};
            }
            const float scan = kBright * (0.88f + 0.12f * std::sin(y * kPi * 0.5f));
            r.at(x, y) = scaled(c, scan);
        }
    return r;
}

// Dark coffered ceiling, a round downlight in the middle of each coffer.
CRaster tak()
{
    const int n = 128;
    return painted(n, n, [&](int x, int y) {
        const float fx = (x + 0.5f) / n - 0.5f, fy = (y + 0.5f) / n - 0.5f;
        // Beams at the tile's edges, a recessed panel between them.
        const float toBeam = 0.5f - std::fmax(std::fabs(fx), std::fabs(fy));
        const float wood = fractalNoise(x / 16.0f, y / 4.0f, 8, 3, 43);
        float g = toBeam < 0.06f ? 0.2f + 0.05f * wood : (toBeam < 0.09f ? 0.07f : 0.13f + 0.03f * wood);
        SColor c = {g, g * 0.9f, g * 0.8f, 1};
        const float d = std::sqrt(fx * fx + fy * fy);
        c = mix(c, {0.75f, 0.7f, 0.6f, 1}, clamp01((0.06f - d) / 0.015f));
        return mix(c, {0.4f, 0.35f, 0.28f, 1}, 0.5f * std::exp(-d * d / 0.01f) * (d > 0.06f ? 1.0f : 0.0f));
    });
}

// Dark and pale marble checks; the floor meets the camera at a grazing angle.
CRaster gulv()
{
    const int n = 128, check = n / 4;
    return painted(n, n, [&](int x, int y) {
        const bool pale = ((x / check) + (y / check)) % 2 == 0;
        const float vein = fractalNoise(x / 16.0f, y / 16.0f, 8, 4, pale ? 51 : 52);
        const float marble = 0.5f + 0.5f * std::sin((x + y) / 10.0f + vein * 9.0f);
        const float g = pale ? 0.40f + 0.08f * marble : 0.05f + 0.05f * marble;
        if (x % check < 1 || y % check < 1)
            return SColor{0.12f, 0.12f, 0.12f, 1};
        return SColor{g, g * 0.97f, g * 0.93f, 1};
    });
}

// Deep violet with soft magenta rings across it and two teal lines along it,
// in the intro's colours. On the tunnel wall the rings recede one behind the
// other (one in four brighter, for a beat to the motion) and the lines turn
// with the spin; sphere-mapped on the lumpy sphere they bend into a flowing
// cage. Soft edges: far down the tunnel the picture is shrunk many times over
// without mipmaps.
CRaster tunnel()
{
    const int n = 256, kRings = 4;
    const SColor deep = {0.03f, 0.015f, 0.08f, 1}, violet = {0.13f, 0.04f, 0.22f, 1};
    const SColor ring = {0.95f, 0.3f, 0.75f, 1}, line = {0.25f, 0.8f, 0.9f, 1};
    return painted(n, n, [&](int x, int y) {
        const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
        const float cloud = fractalNoise(u * 4.0f, v * 4.0f, 4, 4, 81);
        SColor c = mix(deep, violet, clamp01(cloud * 1.6f - 0.3f));
        const float rv = v * kRings;
        const int which = static_cast<int>(rv);
        const float dv = (rv - which - 0.5f) / kRings;
        const float strength = which == 0 ? 1.0f : 0.55f;
        c = mix(c, ring,
                strength *
                    clamp01(0.5f * std::exp(-dv * dv / 0.0006f) + 0.5f * std::exp(-dv * dv / 0.00006f)));
        for (float lu : {0.25f, 0.75f}) {
            const float du = u - lu;
            c = mix(c, line, clamp01(0.7f * std::exp(-du * du / 0.0002f)));
        }
        return c;
    });
}

// Sphere map of a dusk seen in chrome: a violet sky, a hot magenta horizon,
// dark ground, a low sun and a teal glint.
CRaster svarting()
{
    const int n = 256;
    return painted(n, n, [&](int x, int y) {
        const float px = (x + 0.5f) / n * 2 - 1, py = 1 - (y + 0.5f) / n * 2;
        const float d2 = px * px + py * py;
        // Reflected direction for this point of the map.
        const float nz = std::sqrt(std::fmax(0.0f, 1 - d2));
        const float ry = 2 * nz * py;  // up component of the reflection
        SColor c;
        if (ry > 0)
            c = mix({0.85f, 0.45f, 0.75f, 1}, {0.1f, 0.05f, 0.28f, 1}, std::pow(ry, 0.5f));
        else
            c = mix({0.3f, 0.12f, 0.25f, 1}, {0.02f, 0.01f, 0.04f, 1}, std::pow(-ry, 0.4f));
        c = mix(c, {1.0f, 0.8f, 0.85f, 1}, std::exp(-ry * ry * 300.0f));
        const float hx = px - 0.35f, hy = py - 0.45f;
        c = mix(c, {1.0f, 0.9f, 0.75f, 1}, std::exp(-(hx * hx + hy * hy) * 60.0f));
        const float h2x = px + 0.5f, h2y = py - 0.2f;
        c = mix(c, {0.4f, 0.95f, 1.0f, 1}, 0.8f * std::exp(-(h2x * h2x + h2y * h2y) * 150.0f));
        return d2 > 1 ? SColor{0.03f, 0.02f, 0.05f, 1} : c;
    });
}

}  // namespace

std::vector<SPicture> makeTextures()
{
    std::vector<SPicture> out;
    out.push_back({datafile::g_texBlank, blank()});
    out.push_back({datafile::g_texTonne, tonne()});
    out.push_back({datafile::g_texTvegg, tvegg()});
    out.push_back({datafile::g_texVegg, bricks(kBrickTile, 1, 1)});
    out.push_back({datafile::g_texTak, tak()});
    out.push_back({datafile::g_texGulv, gulv()});
    out.push_back({datafile::g_texTunnel, tunnel()});
    out.push_back({datafile::g_texSvarting, svarting()});
    return out;
}
