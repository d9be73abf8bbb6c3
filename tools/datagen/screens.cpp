// Full-screen pictures, painted at the screen's 4:3 and stored stretched to a
// power-of-two size, and the three overlays laid over scenes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/datafiles.h"
#include "mesh/pi.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/text.h"

namespace {

const int W = kScreenWidth, H = kScreenHeight;

// Rows of the 768-row painting that a screen y (600 rows, bottom up) maps to.
int rowOf(int screenY)
{
    return H - screenY * H / 600;
}

// Stars over the top `rows` rows (all of them for 0).
void starfield(CRaster &r, int count, uint32_t seed, int rows = 0)
{
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(hash01(static_cast<uint32_t>(i), 1, seed) * r.width),
                  y = static_cast<int>(hash01(static_cast<uint32_t>(i), 2, seed) *
                                       (rows > 0 ? rows : r.height));
        const float b = 0.3f + 0.7f * hash01(static_cast<uint32_t>(i), 3, seed);
        r.blend(x, y, {1, 1, 1, 1}, b);
        if (b > 0.9f) {
            r.blend(x + 1, y, {1, 1, 1, 1}, b * 0.4f);
            r.blend(x - 1, y, {1, 1, 1, 1}, b * 0.4f);
            r.blend(x, y + 1, {1, 1, 1, 1}, b * 0.4f);
            r.blend(x, y - 1, {1, 1, 1, 1}, b * 0.4f);
        }
    }
}

void verticalGradient(CRaster &r, SColor top, SColor bottom)
{
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            r.at(x, y) = mix(top, bottom, float(y) / (r.height - 1));
}

CRaster loading(CFont &bold, CFont &book)
{
    CRaster r(W, H);
    verticalGradient(r, {0.02f, 0.03f, 0.08f, 1}, {0.0f, 0.0f, 0.02f, 1});
    starfield(r, 500, 3);
    glowText(r, bold, "loading", 96, W / 2, H / 2, {0.9f, 0.95f, 1.0f, 1}, {0.2f, 0.4f, 1.0f, 0.6f}, 24, 6);
    // An empty progress bar: everything loads behind this one picture.
    const int x0 = W / 2 - 200, x1 = W / 2 + 200, y0 = H / 2 + 50, y1 = H / 2 + 62;
    r.fillRect(x0, y0, x1, y1, {0.3f, 0.4f, 0.7f, 0.5f});
    r.fillRect(x0 + 2, y0 + 2, x0 + 120, y1 - 2, {0.6f, 0.8f, 1.0f, 1});
    CMask small(W, H);
    book.drawCentred(small, "please wait", 30, W / 2, H / 2 + 120, 2);
    r.paintMask(small, 0, 0, {0.6f, 0.65f, 0.8f, 1});
    return r;
}

// Heavy text in 80s chrome: a pale sky above a bright line across its middle,
// a deep blue ground rising to cyan below (the sun behind it is warm), with a
// dark shadow and edge and a magenta glow around it.
void chromeText(CRaster &r, CFont &font, const std::string &text, int size, int cx, int baseline)
{
    CMask mask(r.width, r.height);
    font.drawCentred(mask, text, size, cx, baseline, 2);
    CMask halo = mask, edge = mask, shadow(r.width, r.height);
    halo.blur(30);
    r.paintMask(halo, 0, 0, {0.9f, 0.2f, 0.8f, 0.7f}, 2.0f);
    // A drop shadow down and right, so the letters stand off the sun.
    for (int y = 8; y < r.height; ++y)
        for (int x = 6; x < r.width; ++x)
            shadow.at(x, y) = mask.at(x - 6, y - 8);
    shadow.blur(6);
    r.paintMask(shadow, 0, 0, {0.03f, 0.0f, 0.08f, 0.9f}, 2.0f);
    edge.blur(4);
    r.paintMask(edge, 0, 0, {0.03f, 0.0f, 0.08f, 1}, 4.0f);
    // Capitals and digits reach about 0.73 of the size above the baseline.
    const float top = baseline - size * 0.73f;
    for (int y = std::max(0, static_cast<int>(top) - 4); y < std::min(r.height, baseline + size / 4); ++y) {
        const float f = clamp01((y - top) / (baseline - top));
        SColor c;
        if (f < 0.52f)
            c = mix({0.55f, 0.75f, 1.0f, 1}, {1.0f, 1.0f, 1.0f, 1}, std::pow(f / 0.52f, 1.5f));
        else
            c = mix({0.08f, 0.05f, 0.35f, 1}, {0.3f, 0.95f, 1.0f, 1}, (f - 0.52f) / 0.48f);
        for (int x = 0; x < r.width; ++x)
            if (mask.at(x, y) > 0)
                r.blend(x, y, c, clamp01(mask.at(x, y)));
    }
}

// A striped sun setting on the horizon row: yellow at its top to magenta at
// the horizon, cut by scan lines over its lower three quarters that widen
// toward the bottom, with a soft pink glow round its rim.
void scanLinedSun(CRaster &r, int sunX, int lineRow, int sunR)
{
    for (int y = lineRow - sunR; y < lineRow; ++y) {
        const float h = float(lineRow - y) / sunR;  // 1 at its top, 0 at the horizon
        const float gap = h < 0.75f ? std::fmod(h * 18.0f, 1.0f) : 1.0f;
        if (gap < 0.75f * (0.75f - h))
            continue;
        const SColor c = mix({1.0f, 0.2f, 0.55f, 1}, {1.0f, 0.85f, 0.3f, 1}, h);
        for (int x = sunX - sunR; x <= sunX + sunR; ++x) {
            const float dx = float(x - sunX), dy = float(lineRow - y);
            r.blend(x, y, c, clamp01(sunR - std::sqrt(dx * dx + dy * dy)));
        }
    }
    CMask sunGlow(r.width, r.height);
    for (int y = std::max(0, lineRow - sunR - 60); y < lineRow; ++y)
        for (int x = sunX - sunR - 60; x <= sunX + sunR + 60; ++x) {
            const float dx = float(x - sunX), dy = float(lineRow - y);
            sunGlow.at(x, y) =
                0.35f * std::exp(-std::pow((std::sqrt(dx * dx + dy * dy) - sunR) / 40.0f, 2.0f));
        }
    r.paintMask(sunGlow, 0, 0, {1.0f, 0.3f, 0.6f, 1});
}

// A floor of cyan grid lines in perspective below the horizon row, fading
// into the distance: rows at even steps of depth, columns toward one
// vanishing point in the middle.
void neonGrid(CRaster &r, int lineRow, float strength)
{
    const int width = r.width, height = r.height;
    for (int y = lineRow + 2; y < height; ++y) {
        const float below = float(y - lineRow) / float(height - lineRow);  // 0 at the horizon
        const float depth = 1.0f / std::max(below, 0.02f);
        const float rowLine = std::exp(-std::pow((depth - std::round(depth * 2) / 2) * 2 / depth * 40, 2.0f));
        for (int x = 0; x < width; ++x) {
            const float across = (x - width / 2.0f) / (width / 2.0f) * depth;
            const float colLine =
                std::exp(-std::pow((across - std::round(across * 3) / 3) * width / 6 / depth, 2.0f));
            const float k = std::min(1.0f, rowLine + colLine) * clamp01(below * 2.5f);
            r.blend(x, y, {0.2f, 0.85f, 1.0f, 1}, strength * k);
        }
    }
}

// The title over a night sky and a neon grid running to the horizon.
CRaster logo(CFont &title, CFont &book)
{
    CRaster r(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float fy = float(y) / H, fx = float(x) / W;
            const float n = fractalNoise(fx * 6, fy * 6, 1 << 12, 5, 61);
            const float band = std::exp(-std::pow((fy - 0.5f) * 4.0f, 2.0f));
            SColor c = mix({0.05f, 0.02f, 0.12f, 1}, {0.25f, 0.05f, 0.30f, 1}, band * (0.5f + 0.5f * n));
            c = mix(c, {0.0f, 0.25f, 0.35f, 1}, clamp01((fy - 0.7f) * 3.0f) * n);
            r.at(x, y) = c;
        }
    starfield(r, 700, 7);
    // A thin horizon line under the title.
    const int lineRow = rowOf(300) + 40;
    // A denser sky: faint small stars, and a few tinted ones, above the horizon.
    starfield(r, 900, 11, lineRow);
    for (int i = 0; i < 60; ++i) {
        const int x = static_cast<int>(hash01(static_cast<uint32_t>(i), 1, 13) * W),
                  y = static_cast<int>(hash01(static_cast<uint32_t>(i), 2, 13) * (lineRow - 40));
        const SColor tint = i % 2 ? SColor{0.6f, 0.9f, 1.0f, 1} : SColor{1.0f, 0.6f, 0.9f, 1};
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                r.blend(x + dx, y + dy, tint, std::exp(-float(dx * dx + dy * dy) / 1.5f));
    }
    // A striped sun setting behind the title, so it reads in the gaps
    // between the letters, over a grid floor.
    scanLinedSun(r, W / 2, lineRow, 230);
    neonGrid(r, lineRow, 0.8f);
    // A band of glow along the horizon, wider than the sun, hot in the middle.
    for (int y = lineRow - 70; y < lineRow + 50; ++y)
        for (int x = 0; x < W; ++x) {
            const float dy = float(y - lineRow) / (y < lineRow ? 26.0f : 14.0f);
            const float across = 0.45f + 0.55f * std::exp(-std::pow((x - W / 2.0f) / 380.0f, 2.0f));
            r.blend(x, y, mix({1.0f, 0.2f, 0.6f, 1}, {1.0f, 0.55f, 0.3f, 1}, across - 0.45f),
                    0.55f * across * std::exp(-dy * dy));
        }
    for (int x = 0; x < W; ++x) {
        const float k = std::exp(-std::pow((x - W / 2.0f) / 320.0f, 2.0f));
        r.blend(x, lineRow, {1.0f, 0.6f, 0.9f, 1}, k);
        r.blend(x, lineRow + 1, {1.0f, 0.6f, 0.9f, 1}, k * 0.5f);
    }
    chromeText(r, title, "2468 fjolbar", 124, W / 2, rowOf(300) + 20);
    CMask sub(W, H);
    book.drawCentred(sub, "ride the grid till the sun goes down", 28, W / 2, lineRow + 48, 5);
    r.paintMask(sub, 0, 0, {0.85f, 0.75f, 0.95f, 1});
    return r;
}

// Dusk over a neon grid, the intro's look, with a girl seen in profile at
// the right; the greetings grow over it, and a quiet line at the bottom
// signs them off.
CRaster jente(CFont &book)
{
    CRaster r(W, H);
    const int lineRow = rowOf(kGreetingsHorizon);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Violet overhead warming to orange at the horizon; a dark
            // indigo ground below it.
            const float fy = clamp01(float(y) / lineRow);
            r.at(x, y) = y < lineRow
                             ? mix({0.10f, 0.05f, 0.25f, 1}, {0.95f, 0.45f, 0.25f, 1}, std::pow(fy, 1.6f))
                             : mix({0.12f, 0.04f, 0.20f, 1}, {0.03f, 0.01f, 0.08f, 1},
                                   float(y - lineRow) / (H - lineRow));
        }
    starfield(r, 250, 17, lineRow / 2);
    scanLinedSun(r, W * 9 / 20, lineRow, 150);
    neonGrid(r, lineRow, 0.35f);
    for (int x = 0; x < W; ++x) {
        const float k = std::exp(-std::pow((x - W * 9 / 20.0f) / 300.0f, 2.0f));
        r.blend(x, lineRow, {1.0f, 0.6f, 0.9f, 1}, 0.8f * k);
        r.blend(x, lineRow + 1, {1.0f, 0.6f, 0.9f, 1}, 0.4f * k);
    }
    // Silhouette of a girl in profile, facing left toward the names: one
    // smooth outline for head, neck and shoulders, and a ponytail swinging
    // behind, drawn facing right and turned. Her shoulders stand on the
    // bottom edge; the whole figure fits kGreetingsHead.
    const std::vector<SPoint> profile = {
        {430, 800}, {450, 710}, {510, 650}, {560, 600}, {560, 530}, {530, 460}, {525, 380}, {560, 290},
        {630, 230}, {710, 215}, {775, 245}, {805, 300}, {812, 345}, {808, 365}, {838, 405}, {826, 418},
        {812, 422}, {818, 440}, {808, 452}, {814, 466}, {800, 478}, {798, 500}, {778, 514}, {735, 518},
        {700, 545}, {705, 610}, {745, 660}, {830, 705}, {870, 750}, {880, 800}};
    const std::vector<SPoint> ponytail = {{560, 300}, {520, 280}, {470, 320}, {445, 400}, {430, 480},
                                          {445, 560}, {470, 520}, {490, 440}, {520, 380}, {560, 350}};
    // Outline units 215 (crown) to 800 (the bottom edge) span the head's
    // rows; 430 (the back) is the head's right edge, the front shoulder
    // (880) its left.
    const SScreenRect &head = kGreetingsHead;
    const float scale = float(head.y1 - head.y0) * H / 600 / (800 - 215),
                backX = float(head.x1 - 2) * W / 800, crownY = float(rowOf(head.y1));
    auto turned = [&](const std::vector<SPoint> &outline) {
        std::vector<SPoint> out;
        for (const SPoint &p : outline)
            out.push_back({backX - scale * (p.x - 430), crownY + scale * (p.y - 215)});
        return out;
    };
    CMask figure(W, H);
    fillPolygon(figure, smoothOutline(turned(profile), 10));
    fillPolygon(figure, smoothOutline(turned(ponytail), 10));
    // A thin warm rim where the sunset catches the edge.
    CMask rim = figure;
    rim.blur(6);
    r.paintMask(rim, 0, 0, {1.0f, 0.6f, 0.5f, 0.7f}, 0.9f);
    r.paintMask(figure, 0, 0, {0.06f, 0.02f, 0.08f, 1});
    // The scene's last seconds show this picture alone: a small, soft line
    // on the grid below the names closes the greetings.
    const SScreenRect &box = kGreetingsClosing;
    const char *const closing = "and to everyone at the party";
    const int width = (box.x1 - box.x0) * W / 800, top = rowOf(box.y1), height = rowOf(box.y0) - top;
    int size = height;
    while (size > 8 && book.measure(closing, size, 1) > width)
        --size;
    glowText(r, book, closing, size, (box.x0 + box.x1) / 2 * W / 800,
             top + (height - size) / 2 + size * 3 / 4, {0.78f, 0.7f, 0.78f, 1}, {0.9f, 0.3f, 0.7f, 0.4f}, 8,
             1);
    return r;
}

// Laid translucently over the barrel corridor, whose fog is a fixed dark
// green: night neon, a deep indigo in the middle rising to blue-violet and
// magenta toward the edges, warmer below than above, so the green turns
// blue-violet and the cubes' magenta rims and amber stripes belong to it.
// The middle stays about as bright as the fog, so the pulse of the overlay's
// strength shifts the hue more than the light and the helix running off there
// stays readable. Soft scanlines; nothing in it runs across the cubes as a
// pattern would (a grid there made them look transparent).
CRaster tunnelOverlay()
{
    CRaster r(W, H);
    const SColor indigo = {0.2f, 0.02f, 0.62f, 1}, violet = {0.5f, 0.04f, 1.0f, 1},
                 magenta = {0.85f, 0.04f, 0.95f, 1}, blue = {0.16f, 0.1f, 1.0f, 1};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float fx = float(x) / W - 0.5f, fy = float(y) / H - 0.5f;
            // Distance from the middle in screen proportions: 1 about at the
            // edges' middles, 1.25 in the corners.
            const float d = std::sqrt(fx * fx * 4.0f + fy * fy * 4.0f);
            const float edge = clamp01((d - 0.25f) / 0.85f);
            // Top cool blue-violet, bottom magenta, as a street's neon under a
            // night sky; little red in either, which under the weakest
            // overlay left the green fog olive.
            const SColor rim = mix(mix(blue, violet, clamp01(float(y) / H * 1.6f)), magenta,
                                   clamp01((float(y) / H - 0.55f) * 2.0f));
            SColor c = mix(indigo, rim, edge * edge * (3.0f - 2.0f * edge));
            // Six painted rows are four stored ones: whole pixels on screen.
            // Faint: a cube's face under it stays one colour.
            const float scan = 0.95f + 0.05f * std::sin(y * kPiF / 3.0f);
            const float n = fractalNoise(fx * 12, fy * 12, 1 << 12, 3, 71);
            // A soft haze drifting across, so the glow has depth instead of one flat sheet.
            const float light = (0.94f + 0.12f * n) * (0.75f + 0.55f * edge);
            r.at(x, y) = scaled(c, std::min(light * scan, 1.3f));
        }
    return r;
}

CRaster transparent()
{
    return CRaster(W, H, {0, 0, 0, 0});
}

// Over the corridor after its jump, a home camcorder's viewfinder: opaque
// letterbox bars holding its readouts (a red recording dot and "REC", the
// battery, the camera, tape speed and a date stamp), corner marks, focus
// brackets in the middle and a zoom bar, all in white with a dark shadow as
// camcorders draw them. Between the bars a translucent violet-magenta wash,
// stronger toward the edges, so the corridor's green fog reads violet in its
// second half while the cubes still show through. No running clock: the
// overlay is one still picture.
CRaster klosserOverlay(CFont &mono)
{
    CRaster r = transparent();
    const int bar = H / 9;
    const SColor barColour = {0.05f, 0.0f, 0.09f, 1}, white = {1.0f, 1.0f, 0.96f, 1};
    for (int y = bar; y < H - bar; ++y)
        for (int x = 0; x < W; ++x) {
            const float fx = float(x) / W - 0.5f, fy = float(y) / H - 0.5f;
            const float edge = clamp01(std::sqrt(fx * fx * 4.0f + fy * fy * 4.0f));
            r.at(x, y) = {0.5f + 0.15f * edge, 0.02f, 0.85f - 0.1f * edge, 0.27f + 0.2f * edge * edge};
        }
    r.fillRect(0, 0, W, bar, barColour);
    r.fillRect(0, H - bar, W, H, barColour);
    // Shapes and text go into one mask; its shadow is laid first.
    CMask marks(W, H);
    auto rect = [&marks](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                marks.at(x, y) = 1.0f;
    };
    auto corner = [&rect](int x, int y, int dx, int dy, int len, int t) {
        rect(std::min(x, x + dx * len), std::min(y, y + dy * t), std::max(x, x + dx * len),
             std::max(y, y + dy * t));
        rect(std::min(x, x + dx * t), std::min(y, y + dy * len), std::max(x, x + dx * t),
             std::max(y, y + dy * len));
    };
    const int m = 40, len = 60, t = 4;
    corner(m, bar + m, 1, 1, len, t);
    corner(W - m, bar + m, -1, 1, len, t);
    corner(m, H - bar - m, 1, -1, len, t);
    corner(W - m, H - bar - m, -1, -1, len, t);
    // Focus brackets around the middle.
    const int fx = 70, fy = 50, flen = 22;
    corner(W / 2 - fx, H / 2 - fy, 1, 1, flen, 3);
    corner(W / 2 + fx, H / 2 - fy, -1, 1, flen, 3);
    corner(W / 2 - fx, H / 2 + fy, 1, -1, flen, 3);
    corner(W / 2 + fx, H / 2 + fy, -1, -1, flen, 3);
    // A zoom bar under the top bar: W, a scale with its mark a third along, T.
    const int zy = bar + 34, zx0 = W / 2 - 120, zx1 = W / 2 + 120;
    rect(zx0, zy - 1, zx1, zy + 2);
    for (int k = 0; k <= 4; ++k)
        rect(zx0 + (zx1 - zx0) * k / 4 - 1, zy - 6, zx0 + (zx1 - zx0) * k / 4 + 2, zy + 7);
    rect(zx0 + (zx1 - zx0) / 3 - 4, zy - 11, zx0 + (zx1 - zx0) / 3 + 5, zy + 12);
    mono.draw(marks, "W", 24, zx0 - 30, zy + 9, 0);
    mono.draw(marks, "T", 24, zx1 + 14, zy + 9, 0);
    // The battery, three of four cells full, at the top right.
    const int bx1 = W - 70, bx0 = bx1 - 90, by0 = bar / 2 - 16, by1 = bar / 2 + 16;
    rect(bx0, by0, bx1, by0 + 4);
    rect(bx0, by1 - 4, bx1, by1);
    rect(bx0, by0, bx0 + 4, by1);
    rect(bx1 - 4, by0, bx1, by1);
    rect(bx1, by0 + 9, bx1 + 8, by1 - 9);
    for (int cell = 0; cell < 3; ++cell)
        rect(bx0 + 8 + cell * 20, by0 + 8, bx0 + 24 + cell * 20, by1 - 8);
    const int top = bar / 2 + 12, bottom = H - bar / 2 + 12;
    mono.draw(marks, "REC", 34, 110, top, 4);
    mono.draw(marks, "CAM 2", 30, 60, bottom, 4);
    mono.draw(marks, "SP", 30, W / 2 - 90, bottom, 4);
    const char *date = "JUN 21 1986";
    mono.draw(marks, date, 30, W - 60 - mono.measure(date, 30, 4), bottom, 4);
    CMask shadow = marks;
    shadow.blur(2);
    CMask offset(W, H);
    for (int y = 2; y < H; ++y)
        for (int x = 2; x < W; ++x)
            offset.at(x, y) = shadow.at(x - 2, y - 2);
    r.paintMask(offset, 0, 0, {0, 0, 0, 0.85f}, 2.0f);
    r.paintMask(marks, 0, 0, white);
    // The red dot before "REC", a sixteen-sided disc.
    CMask dot(W, H);
    std::vector<SPoint> disc;
    for (int k = 0; k < 16; ++k)
        disc.push_back({74 + 15 * std::cos(k * kPiF / 8), float(bar / 2) + 15 * std::sin(k * kPiF / 8)});
    fillPolygon(dot, disc);
    r.paintMask(dot, 0, 0, {1.0f, 0.08f, 0.05f, 1});
    return r;
}

// Over the room finale's glow: a dark vignette. The title is the screen's
// on the wall; a second one in the corner would crowd the climax.
CRaster tonnerOverlay()
{
    CRaster r = transparent();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float fx = float(x) / W - 0.5f, fy = float(y) / H - 0.5f;
            const float d = std::sqrt(fx * fx * 1.2f + fy * fy);
            r.at(x, y) = {0, 0, 0.02f, clamp01((d - 0.42f) * 3.2f)};
        }
    return r;
}

SPicture stored(const char *path, const CRaster &painted)
{
    return {path, painted.resized(kStoredWidth, kStoredHeight)};
}

}  // namespace

std::vector<SPicture> makeScreens()
{
    CFont bold(kFontBold), book(kFontBook), mono(kFontMono);
    std::vector<SPicture> out;
    out.push_back(stored(datafile::g_texLoading, loading(bold, book)));
    out.push_back(stored(datafile::g_texLogo, logo(bold, book)));
    out.push_back(stored(datafile::g_texJente, jente(book)));
    out.push_back(stored(datafile::g_texTunnelOverlay, tunnelOverlay()));
    out.push_back(stored(datafile::g_texKlosserOverlay, klosserOverlay(mono)));
    out.push_back(stored(datafile::g_texTonnerOverlay, tonnerOverlay()));
    return out;
}
