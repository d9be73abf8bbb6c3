// Mesh textures of the spheres, the tunnel, the corridor and the finale's
// glow; the room's are in room.cpp. Those the meshes repeat tile.
#include <algorithm>
#include <cmath>

#include "app/datafiles.h"
#include "mesh/pi.h"
#include "tools/datagen/blank.h"
#include "tools/datagen/pictures.h"

namespace {

// The glow's colour at (dx, dy) from the disk's centre, rho away: a white-hot
// core through gold and orange to a saturated red-orange rim, a fire the
// room's cyan and magenta never use. Past the core, broad tongues of flame
// and dark red to near-black gaps between them give it depth (fine rings read
// as noise on the moving blob). Blue stays near zero, so the copies the
// finale adds up saturate in colour rather than burn to white.
SColor glowAt(float dx, float dy, float rho)
{
    const SColor stops[5] = {{1.0f, 0.97f, 0.9f, 1},
                             {1.0f, 0.82f, 0.25f, 1},
                             {1.0f, 0.45f, 0.02f, 1},
                             {0.95f, 0.18f, 0.0f, 1},
                             {0.8f, 0.05f, 0.02f, 1}};
    const float p = clamp01(rho / kBlankDiskRadius), f = std::pow(p, 0.8f) * 4.0f;
    const int k = std::min(3, static_cast<int>(f));
    const float brightness = std::pow(1.0f - std::pow(p, 8.0f), 1.5f);
    const SColor fire = scaled(mix(stops[k], stops[k + 1], f - k), brightness);
    // Tongues: noise stretched round the centre, so they run outward.
    const float angle = std::atan2(dy, dx) / (2.0f * kPiF) + 0.5f;
    const float tongues = fractalNoise(angle * 12.0f, p * 3.0f, 12, 3, 97);
    const float dark = clamp01((p - 0.25f) / 0.25f) * clamp01(1.4f * (0.62f - tongues) / 0.3f);
    return mix(fire, scaled({0.35f, 0.02f, 0.0f, 1}, brightness), dark);
}

// The cubes' panels at (a, b) of a face, both 0 to 1; d is the distance
// from the face's middle as a square measures it (0 there, 1 at the edge).
// The middle of each stays one plain colour, so a block reads solid; the
// detail lies round it. A near cube's face shows a panel three times its
// texels, a far one a few pixels wide: the shapes are broad and soft-edged.
float panelDistance(float a, float b)
{
    return 2.0f * std::max(std::fabs(a - 0.5f), std::fabs(b - 0.5f));
}

// 0 below `from`, 1 above `to`, smooth between.
float ramp(float d, float from, float to)
{
    return clamp01((d - from) / (to - from));
}

// 1 inside the band of d from `from` to `to`, with soft edges a texel or so wide.
float band(float d, float from, float to)
{
    const float soft = 0.03f;
    return ramp(d, from - soft, from) * (1.0f - ramp(d, to, to + soft));
}

// The front, toward the camera: a cargo crate's lid of dark gunmetal, a band
// of amber and black warning stripes round it with a bolt at each corner,
// and the magenta neon rim the corridor knows its blocks by.
SColor cubeFront(float a, float b)
{
    const float d = panelDistance(a, b);
    const SColor plate = {0.07f, 0.05f, 0.1f, 1}, groove = {0.01f, 0.0f, 0.02f, 1},
                 amber = {1.0f, 0.62f, 0.06f, 1}, rim = {1.0f, 0.04f, 0.66f, 1};
    // A faint brushed sheen on the lid, too weak to break its one colour.
    SColor c = scaled(plate, 0.95f + 0.1f * fractalNoise(a * 4.0f, b * 16.0f, 1 << 10, 2, 29));
    const float stripe = 0.5f + 0.5f * std::sin((a + b) * 4.0f * 2.0f * kPiF);
    const SColor hazard = mix({0.03f, 0.02f, 0.01f, 1}, amber, clamp01((stripe - 0.5f) * 4.0f + 0.5f));
    c = mix(c, groove, band(d, 0.66f, 0.69f));
    c = mix(c, hazard, band(d, 0.71f, 0.84f));
    // Bolts where the band turns its corners.
    const float bx = std::fabs(a - 0.5f) * 2.0f - 0.775f, by = std::fabs(b - 0.5f) * 2.0f - 0.775f;
    c = mix(c, {0.75f, 0.72f, 0.8f, 1}, clamp01((0.06f - std::sqrt(bx * bx + by * by)) * 30.0f));
    c = mix(c, groove, band(d, 0.86f, 0.88f));
    c = mix(c, scaled(rim, 0.45f), ramp(d, 0.88f, 0.9f));
    c = mix(c, rim, ramp(d, 0.9f, 0.93f));
    return mix(c, {1.0f, 0.4f, 0.9f, 1}, 0.6f * band(d, 0.94f, 0.97f));
}

// The face toward the helix's axis, lit as by a light down its middle: a
// violet light box framed by vent slats, a cyan status strip along one side.
SColor cubeInner(float a, float b)
{
    const float d = panelDistance(a, b);
    const SColor frame = {0.1f, 0.06f, 0.3f, 1}, light = {0.42f, 0.3f, 1.0f, 1};
    SColor c = frame;
    // Slats across the frame, four to a side.
    const float slat = 0.5f + 0.5f * std::cos(b * 16.0f * 2.0f * kPiF);
    c = mix(c, {0.02f, 0.01f, 0.08f, 1}, band(d, 0.58f, 0.86f) * clamp01(slat * 2.0f - 0.6f));
    c = mix(c, light, 1.0f - ramp(d, 0.46f, 0.5f));
    c = mix(c, {0.7f, 0.6f, 1.0f, 1}, band(d, 0.5f, 0.53f));
    // The status strip: cyan, with one amber lamp at its end.
    const float strip = band(a, 0.09f, 0.15f) * band(b, 0.2f, 0.8f);
    c = mix(c, {0.1f, 0.9f, 1.0f, 1}, strip);
    const float lx = a - 0.12f, ly = b - 0.88f;
    c = mix(c, {1.0f, 0.5f, 0.05f, 1}, clamp01((0.05f - std::sqrt(lx * lx + ly * ly)) * 40.0f));
    return mix(c, {0.0f, 0.85f, 1.0f, 1}, 0.8f * ramp(d, 0.9f, 0.96f));
}

// Top and bottom: a deck grating, dark steel with slots lit cyan from
// within, three by three, in a cyan-edged frame.
SColor cubeTop(float a, float b)
{
    const float d = panelDistance(a, b);
    SColor c = scaled({0.09f, 0.07f, 0.16f, 1}, 0.9f + 0.2f * fractalNoise(a * 8.0f, b * 8.0f, 8, 2, 37));
    const float ca = a * 3.0f - std::floor(a * 3.0f), cb = b * 3.0f - std::floor(b * 3.0f);
    const float slot =
        band(std::fabs(ca - 0.5f) * 2.0f, -1.0f, 0.55f) * band(std::fabs(cb - 0.5f) * 2.0f, -1.0f, 0.7f);
    const SColor glow =
        mix({0.0f, 0.3f, 0.45f, 1}, {0.3f, 1.0f, 1.0f, 1}, 1.0f - std::fabs(cb - 0.5f) * 2.0f);
    c = mix(c, glow, slot * (1.0f - ramp(d, 0.85f, 0.88f)));
    c = mix(c, {0.01f, 0.0f, 0.03f, 1}, band(d, 0.86f, 0.9f));
    return mix(c, {0.0f, 0.85f, 1.0f, 1}, ramp(d, 0.9f, 0.96f));
}

// The finale sphere's lattice, `edge` texels (of the cell's 44) in from the
// nearest edge of its cell: a white-hot line in a gold and red halo, the
// cell's middle a dim ember, so the sphere reads as a burning cage.
SColor latticeAt(float edge)
{
    const SColor core = {1.0f, 0.9f, 0.7f, 1}, gold = {1.0f, 0.55f, 0.08f, 1}, red = {0.6f, 0.06f, 0.02f, 1},
                 ember = {0.07f, 0.0f, 0.02f, 1};
    if (edge < 1.0f)
        return core;
    if (edge < 2.5f)
        return mix(core, gold, (edge - 1.0f) / 1.5f);
    if (edge < 4.5f)
        return mix(gold, red, (edge - 2.5f) / 2.0f);
    return mix(red, ember, clamp01((edge - 4.5f) / 3.0f));
}

// Laid out as blank.h describes: the glow in the disk, the cubes' colours in
// bands around it, their panels in three corners.
CRaster blank()
{
    const int n = kBlankSize;
    const SColor palette[static_cast<int>(EBlankColour::Count)] = {
        // Blocks whose edges glow: a hot magenta rim round each front and
        // saturated cyan bevels, colours the green fog never mutes to pastel.
        {1.0f, 0.04f, 0.66f, 1},   // CubeFront: the rim of its panel
        {0.03f, 0.01f, 0.05f, 1},  // CubeSide
        {0.3f, 0.2f, 1.0f, 1},     // CubeInner
        {0.06f, 0.03f, 0.12f, 1},  // CubeTop
        {0.0f, 0.85f, 1.0f, 1},    // CubeBevel
    };
    SColor (*const panels[])(float, float) = {cubeFront, cubeInner, cubeTop};
    const int last = static_cast<int>(EBlankColour::Count) - 1;
    CRaster r = painted(n, n, [&](int x, int y) {
        const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
        const float rho = std::sqrt(dx * dx + dy * dy);
        const int band =
            std::clamp(static_cast<int>(std::floor((rho - kBlankPaletteInner) / kBlankPaletteBand)), 0, last);
        // Nothing reads the gap between the parts: a smooth blend there keeps
        // the compression's ringing away from both.
        const float k = clamp01((rho - kBlankDiskRadius) / (kBlankPaletteInner - kBlankDiskRadius));
        return mix(glowAt(dx, dy, rho), palette[band], k);
    });
    const float span = kBlankPanelTexels - 1.0f;
    for (int p = 0; p < static_cast<int>(EBlankPanel::Count); ++p) {
        int x0, y0;
        blankPanelOrigin(static_cast<EBlankPanel>(p), x0, y0);
        for (int y = 0; y < kBlankPanelTexels; ++y)
            for (int x = 0; x < kBlankPanelTexels; ++x)
                r.at(x0 + x, y0 + y) = panels[p](x / span, y / span);
    }
    // The lattice cell, with its edges' colour carried a few texels past
    // them, so the filter at an edge reads the edge.
    const int cx0 = static_cast<int>(kBlankCellCorner[0]), cy0 = static_cast<int>(kBlankCellCorner[1]);
    for (int y = cy0 - 3; y < cy0 + static_cast<int>(kBlankCellLeg) + 3; ++y)
        for (int x = cx0 - 3; x < cx0 + static_cast<int>(kBlankCellLeg) + 3; ++x) {
            const float wc = (x + 0.5f - kBlankCellCorner[0]) / kBlankCellLeg,
                        wb = (y + 0.5f - kBlankCellCorner[1]) / kBlankCellLeg;
            const float edge = kBlankCellLeg * std::min({1.0f - wb - wc, wb, wc});
            if (edge > -3.0f)
                r.at(x, y) = latticeAt(std::max(0.0f, edge));
        }
    return r;
}

// The tunnel as a lit service shaft: dark blue-steel panels whose seams carry
// a thin cyan light, pin lights, light strips in halos along it and a ring
// of warning lamps across each half. The two halves along it are lit in colours of
// their own (cyan in magenta with red lamps, then gold in violet with cyan
// lamps), so as the tube runs past they take turns, and once a repeat a
// bright seam ring marks the panel ends, so the speed reads. Seams along the
// tube are crisp, as they only turn with the spin; what runs across (rings,
// panel ends, the strips' dashes) is softer, since the swing sweeps it over
// the screen every frame and a hard edge there strobes. It stays at 256
// texels: textures have no mipmaps, and more texels sparkle at the far end
// (512 did, half as much again). The spheres'
// background reads this picture too, through sphere mapping, which only
// reaches the middle (rho under about 0.49): there the panels are stained in
// smooth deep neon, darker than the chrome ball, and the seams shine; strips,
// lamps, ring and stencils keep to the edges.
CRaster tunnel()
{
    const int n = 256;
    const SColor steel = {0.08f, 0.11f, 0.22f, 1}, deep = {0.015f, 0.02f, 0.06f, 1},
                 seamLight = {0.55f, 0.95f, 1.0f, 1}, amber = {1.0f, 0.65f, 0.15f, 1},
                 ringLight = {0.75f, 1.0f, 1.0f, 1};
    // Per half along: pin lights (two), strip, halo, lamps.
    const SColor lights[2][5] = {{{0.1f, 0.9f, 1.0f, 1},
                                  {1.0f, 0.1f, 0.75f, 1},
                                  {0.45f, 1.0f, 1.0f, 1},
                                  {0.9f, 0.1f, 0.8f, 1},
                                  {1.0f, 0.18f, 0.1f, 1}},
                                 {{1.0f, 0.75f, 0.2f, 1},
                                  {0.6f, 0.3f, 1.0f, 1},
                                  {1.0f, 0.9f, 0.5f, 1},
                                  {0.5f, 0.1f, 1.0f, 1},
                                  {0.1f, 0.85f, 1.0f, 1}}};
    auto bump = [](float d, float sigma) { return std::exp(-d * d / (2 * sigma * sigma)); };
    // Distance from x to the nearest of `count` evenly spaced points in [0, 1),
    // the first at 0.5 / count.
    auto toNearest = [](float x, int count) {
        const float f = x * count - std::floor(x * count);
        return std::fmin(std::fabs(f - 0.5f), 1.0f - std::fabs(f - 0.5f)) / count;
    };
    return painted(n, n, [&](int x, int y) {
        const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
        const float rho = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f));
        // 1 where the sphere map reads, 0 at the edges.
        const float middle = clamp01((0.5f - rho) / 0.05f);
        // Six panels around, two along; each a shade of its own.
        const int pu = static_cast<int>(u * 6), pv = static_cast<int>(v * 2);
        // The halves meet at the panel ends' grooves.
        const SColor *lit = lights[std::fabs(v - 0.5f) < 0.25f ? 0 : 1];
        const float shade = 0.75f + 0.5f * hash01(static_cast<uint32_t>(pu), static_cast<uint32_t>(pv), 5);
        const float grain = fractalNoise(u * 16.0f, v * 16.0f, 16, 3, 83);
        const float fu = u * 6 - pu;
        SColor c = scaled(mix(deep, steel, 0.55f + 0.45f * std::sin(kPiF * fu)),
                          shade * (0.85f + 0.3f * grain) * (1.0f - 0.45f * middle));
        // Where the sphere map reads, the panels are stained in deep neon
        // that turns from magenta through violet to teal around the middle,
        // so the spheres' background is a colour and not a dark.
        const float turn = std::atan2(v - 0.5f, u - 0.5f);
        const SColor stain =
            mix(mix({0.55f, 0.02f, 0.4f, 1}, {0.2f, 0.04f, 0.6f, 1}, 0.5f + 0.5f * std::sin(turn)),
                {0.0f, 0.4f, 0.45f, 1}, clamp01(0.5f + 0.8f * std::cos(2.0f * turn)) * 0.6f);
        c = mix(c, scaled(stain, 0.8f * shade), 0.6f * middle);
        // Seams along the tube: a dark groove with a thin light beside it.
        const float seam = toNearest(u, 6) * n;
        c = mix(c, deep, clamp01((2.0f - seam)));
        c = mix(c, seamLight,
                (0.65f + 0.25f * middle) * clamp01((1.0f - std::fabs(seam - 2.5f))) *
                    (fu < 0.5f ? 1.0f : 0.0f));
        // Panel ends across it: a soft dark groove.
        c = scaled(c, 1.0f - 0.75f * bump(toNearest(v, 2), 0.012f));
        // Where the strips, lamps and ring may shine: they break off in
        // segments where they pass nearest the middle.
        const float outer = clamp01((rho - 0.49f) / 0.04f);
        // The seam ring, once a repeat, through the second half's lamps:
        // a bright soft line in a wide halo, all the way around only there,
        // where the sphere map never reads.
        const float ring = toNearest(v - 0.5f, 1);
        c = mix(c, lit[3], 0.4f * outer * bump(ring, 0.03f));
        c = mix(c, ringLight, 0.8f * outer * bump(ring, 0.008f));
        // Pin lights, one in some cells of a 16 x 16 grid; fewer in the middle.
        const int cu = static_cast<int>(u * 16), cv = static_cast<int>(v * 16);
        const uint32_t cell = static_cast<uint32_t>(cu * 16 + cv);
        if (hash01(cell, 1, 17) < 0.28f - 0.2f * middle) {
            const float du = (u * 16 - cu - 0.2f - 0.6f * hash01(cell, 2, 17)) * n / 16,
                        dv = (v * 16 - cv - 0.2f - 0.6f * hash01(cell, 3, 17)) * n / 16;
            c = mix(c, lit[hash01(cell, 4, 17) < 0.5f ? 0 : 1],
                    clamp01(1.1f * std::exp(-(du * du + dv * dv) / 3.0f)));
        }
        // Small stencil blocks on every other panel, outside the middle.
        const float bu = fu - 0.3f, bv = v * 2 - pv - 0.5f;
        if ((pu + pv) % 2 == 0 && rho > 0.47f && bu > 0 && bu < 0.25f && std::fabs(bv) < 0.06f)
            c = mix(c, amber, 0.8f * (static_cast<int>(bu * 24) % 2 == 0 ? 1.0f : 0.3f));
        // A light strip along it, once around per repeat, in its halo, with
        // brighter pulses along it (soft-ended) that run past with the scroll.
        const float ds = toNearest(u - 0.5f, 1) * n;
        const float pulse = clamp01(1.6f * std::cos(2.0f * kPiF * 8.0f * v) - 0.6f);
        c = mix(c, lit[3], 0.6f * outer * std::exp(-ds * ds / 60.0f));
        c = mix(c, lit[2], outer * clamp01((4.0f - ds)));
        c = mix(c, ringLight, 0.7f * outer * pulse * clamp01((3.0f - ds)));
        // Warning lamps in a ring across the middle of each half.
        const float lu = toNearest(u, 12) * n, lv = toNearest(v - 0.25f, 2) * n;
        const float lamp = std::exp(-(lu * lu + lv * lv) / 30.0f);
        c = mix(c, lit[4], outer * clamp01(0.5f * std::exp(-lv * lv / 60.0f) + 1.2f * lamp));
        return mix(c, {1, 0.95f, 0.9f, 1}, outer * clamp01(lamp * 1.5f - 0.8f));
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
        // Bright enough that the lit chrome reads lighter than the swirl behind it.
        if (ry > 0)
            c = mix({1.0f, 0.6f, 0.85f, 1}, {0.35f, 0.3f, 0.85f, 1}, std::pow(ry, 0.5f));
        else
            c = mix({0.6f, 0.3f, 0.45f, 1}, {0.12f, 0.08f, 0.2f, 1}, std::pow(-ry, 0.4f));
        // Chrome shows hard edges: a horizon line that is white and sharp in
        // a softer glow, and a sun that is a disc, not a haze.
        c = mix(c, {1.0f, 0.8f, 0.85f, 1}, 0.7f * std::exp(-ry * ry * 300.0f));
        c = mix(c, {1, 1, 1, 1}, clamp01(1.5f - std::fabs(ry) * 40.0f));
        const float hx = px - 0.35f, hy = py - 0.45f, sun = std::sqrt(hx * hx + hy * hy);
        c = mix(c, {1.0f, 0.9f, 0.75f, 1}, 0.6f * std::exp(-sun * sun * 40.0f));
        c = mix(c, {1, 0.98f, 0.92f, 1}, clamp01((0.09f - sun) * 60.0f));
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
