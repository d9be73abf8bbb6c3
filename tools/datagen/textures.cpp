// Mesh textures of the spheres, the tunnel, the corridor and the finale's
// glow; the room's are in room.cpp. Those the meshes repeat tile.
#include <algorithm>
#include <cmath>

#include "app/datafiles.h"
#include "tools/datagen/blank.h"
#include "tools/datagen/pictures.h"

namespace {

// The glow's colour at distance rho of the disk: rings of magenta, violet
// and cyan, fading out toward the rim.
SColor glowAt(float rho)
{
    const SColor stops[5] = {{1.0f, 0.15f, 0.7f, 1},
                             {0.55f, 0.1f, 1.0f, 1},
                             {0.1f, 0.65f, 1.0f, 1},
                             {0.85f, 0.1f, 0.8f, 1},
                             {0.4f, 0.1f, 0.9f, 1}};
    const float p = clamp01(rho / kBlankDiskRadius), f = p * 4.0f;
    const int k = std::min(3, static_cast<int>(f));
    const float brightness = 0.85f * std::pow(1.0f - p * p * p * p, 1.5f);
    return scaled(mix(stops[k], stops[k + 1], f - k), brightness);
}

// Laid out as blank.h describes: the glow in the disk, the cubes' colours in
// bands around it.
CRaster blank()
{
    const int n = 256;
    const SColor palette[static_cast<int>(EBlankColour::Count)] = {
        {0.5f, 0.92f, 1.0f, 1},    // CubeFront
        {0.5f, 0.3f, 0.95f, 1},    // CubeSide
        {0.75f, 0.12f, 0.55f, 1},  // CubeInner
        {0.2f, 0.35f, 0.95f, 1},   // CubeTop
        {0.05f, 0.03f, 0.09f, 1},  // CubeBevel
    };
    const int last = static_cast<int>(EBlankColour::Count) - 1;
    return painted(n, n, [&](int x, int y) {
        const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
        const float rho = std::sqrt(dx * dx + dy * dy);
        const int band =
            std::clamp(static_cast<int>(std::floor((rho - kBlankPaletteInner) / kBlankPaletteBand)), 0, last);
        // Nothing reads the gap between the parts: a smooth blend there keeps
        // the compression's ringing away from both.
        const float k = clamp01((rho - kBlankDiskRadius) / (kBlankPaletteInner - kBlankDiskRadius));
        return mix(glowAt(rho), palette[band], k);
    });
}

// One repeat along the tunnel holds three bands on a deep violet ground: a
// magenta ring, a ring of cyan panels and a ring of gold lights, each parted
// from the next by the dark, with two thin lines running along them. The
// tunnel shows a repeat over an e-fold of its radius on screen, down to a few
// pixels at the far end, so nothing along it is finer than a tenth of a
// repeat; across, everything is soft, as the far end shows it shrunk.
// Sphere-mapped on the lumpy sphere the bands and lines bend into a flowing
// neon swirl.
CRaster tunnel()
{
    const int n = 256;
    const SColor deep = {0.005f, 0.002f, 0.015f, 1}, violet = {0.06f, 0.02f, 0.12f, 1};
    const SColor magenta = {1.0f, 0.25f, 0.9f, 1}, cyan = {0.15f, 0.9f, 1.0f, 1},
                 gold = {1.0f, 0.7f, 0.15f, 1};
    auto bump = [](float d, float sigma) { return std::exp(-d * d / (2 * sigma * sigma)); };
    // Distance from x to the nearest of `count` evenly spaced points in [0, 1).
    auto toNearest = [](float x, int count) {
        const float f = x * count - std::floor(x * count);
        return std::fmin(std::fabs(f - 0.5f), 1.0f - std::fabs(f - 0.5f)) / count;
    };
    return painted(n, n, [&](int x, int y) {
        const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
        const float cloud = fractalNoise(u * 4.0f, v * 4.0f, 4, 3, 81);
        SColor c = mix(deep, violet, clamp01(cloud * 1.4f - 0.2f));
        c = mix(c, magenta, clamp01((0.11f - std::fabs(v - 0.17f)) / 0.08f));
        const float panelRows = clamp01((0.14f - std::fabs(v - 0.5f)) / 0.04f);
        const float seam = bump(toNearest(u + 0.125f, 4), 0.018f);
        c = mix(c, scaled(cyan, 0.9f + 0.1f * bump(v - 0.5f, 0.06f)), 0.95f * panelRows * (1.0f - seam));
        const float lights = bump(toNearest(u, 3) * 3.0f, 0.1f) * bump(v - 0.83f, 0.045f);
        c = mix(c, gold, clamp01(lights + 0.5f * bump(v - 0.83f, 0.03f)));
        // Thin lines along it: speed lines in the tunnel, the swirl's strands on the sphere.
        return mix(c, {0.6f, 0.95f, 1.0f, 1}, 0.8f * bump(toNearest(u, 2), 0.012f));
    });
}

// Sphere map of a dusk seen in chrome: a violet sky, a hot magenta horizon,
// dark ground, a low sun and a teal glint. Its rim, which the spike ball's
// edges read (where their normals turn side-on), darkens to the colour
// around the disk: the horizon's glare there would give every edge a bright,
// crawling one-pixel outline.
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
        const SColor dark = {0.03f, 0.02f, 0.05f, 1};
        const float rim = clamp01((std::sqrt(d2) - 0.8f) / 0.14f);
        return mix(c, dark, rim * rim * (3 - 2 * rim));
    });
}

}  // namespace

std::vector<SPicture> makeTextures()
{
    std::vector<SPicture> out = makeRoomTextures();
    out.push_back({datafile::g_texBlank, blank()});
    out.push_back({datafile::g_texTunnel, tunnel()});
    out.push_back({datafile::g_texSvarting, svarting()});
    return out;
}
