// Credit and greeting images: names set in DejaVu over real transparency, so
// the scenes can blend them over their backgrounds. Each is painted at the size
// it mostly has on screen, its text kept out of the part the window's edge cuts
// off, then stored at a power-of-two size: the scenes stretch it back.
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "app/datafiles.h"
#include "scenes/staging.h"
#include "tools/datagen/pictures.h"
#include "tools/datagen/text.h"

namespace {

// Where a label is seen: its painted size (on-screen pixels), the rows that
// stay on screen throughout, and the size it is stored at.
struct SLabelFrame {
    int width;
    int height;
    int top;     // first row the text may use
    int bottom;  // row below the last one it may use
    int storedWidth;
    int storedHeight;
};

// The sizes of a small line over one big word, both centred in the rows
// [top, bottom) and the frame's columns.
struct STwoLineSizes {
    int small;
    int big;
};

// The name as wide as kNameWidth of the columns allows, unless the rows do
// not hold it and the line above (a quarter of its size) with it.
const float kNameWidth = 0.8f;

STwoLineSizes fittedSizes(CFont &bold, CFont &book, const SLabelFrame &f, const char *small, const char *big)
{
    const int columns = f.width, band = f.bottom - f.top;
    int size = band;
    while (size > 8 && (bold.measure(big, size) > kNameWidth * columns || size + size / 4 + size / 16 > band))
        --size;
    int smallSize = std::max(10, size / 4);
    while (smallSize > 8 && book.measure(small, smallSize, smallSize / 8) > kNameWidth * columns)
        --smallSize;
    return {smallSize, size};
}

// The two lines at the given sizes, the pair centred in the frame's rows and
// columns.
CMask twoLines(CFont &bold, CFont &book, const SLabelFrame &f, STwoLineSizes sizes, const char *small,
               const char *big)
{
    const int columns = f.width, band = f.bottom - f.top;
    // A line's full height is about its pixel size; capitals reach 0.76 of it.
    const int gap = sizes.small / 4;
    const int y0 = f.top + (band - (sizes.small + gap + sizes.big)) / 2;
    CMask text(f.width, f.height);
    book.drawCentred(text, small, sizes.small, columns / 2, y0 + sizes.small * 3 / 4, sizes.small / 8);
    bold.drawCentred(text, big, sizes.big, columns / 2, y0 + sizes.small + gap + sizes.big * 3 / 4);
    return text;
}

// White text with a dark outline (legible over bright backgrounds) in a halo of
// its colour; the accent text, if any, in that colour itself. The colour is
// spread under the transparent parts too, so that filtered edges do not darken.
CRaster label(const SLabelFrame &f, const CMask &text, SColor glow, const CMask *accent = nullptr)
{
    CRaster r(f.width, f.height, {glow.r, glow.g, glow.b, 0});
    CMask all = text;
    if (accent)
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                all.at(x, y) = std::min(1.0f, all.at(x, y) + accent->get(x, y));
    CMask halo = all;
    halo.blur(std::min(f.width, f.height) / 18);
    r.paintMask(halo, 0, 0, glow, 1.6f);
    CMask outline = all;
    outline.blur(3);
    r.paintMask(outline, 0, 0, {0, 0, 0, 0.9f}, 3.0f);
    r.paintMask(text, 0, 0, {1, 1, 1, 1});
    if (accent)
        r.paintMask(*accent, 0, 0, mix({glow.r, glow.g, glow.b, 1}, {1, 1, 1, 1}, 0.25f));
    return r.resized(f.storedWidth, f.storedHeight);
}

struct SCredit {
    const char *path;
    const char *name;
    const char *role;
    SColor color;
};

// The row of the screen the intro draws the bottom of this file's credit at.
int creditBottom(const char *path)
{
#define FJOLBAR_CREDIT_BOTTOM(texture, from, x, y) \
    if (std::strcmp(path, datafile::texture) == 0) \
        return y;
    FJOLBAR_CREDITS(FJOLBAR_CREDIT_BOTTOM)
#undef FJOLBAR_CREDIT_BOTTOM
    throw std::logic_error(std::string("the intro shows no credit ") + path);
}

// The credits as one typographic system: every name in one size, its role
// small above it, all on two rows of the screen: three along the top, two
// along the bottom, each name's baseline on its row whatever the corner the
// intro draws its picture at.
const int kCreditNameSize = 36, kCreditRoleSize = 22;
const int kCreditTopBaseline = 520, kCreditBottomBaseline = 44;  // screen rows, y up

SPicture credit(CFont &bold, CFont &book, const SCredit &c)
{
    const SLabelFrame f = {kCreditSize, kCreditSize, 0, kCreditSize, 128, 128};
    const int y = creditBottom(c.path);
    // The row nearer this picture; its baseline as a row of the picture (y down).
    const int screenBaseline = y > kFrameHeight / 2 ? kCreditTopBaseline : kCreditBottomBaseline;
    const int baseline = y + kCreditSize - screenBaseline;
    CMask name(f.width, f.height), role(f.width, f.height);
    book.drawCentred(role, c.role, kCreditRoleSize, f.width / 2, baseline - kCreditNameSize - 6, 2);
    bold.drawCentred(name, c.name, kCreditNameSize, f.width / 2, baseline);
    return {c.path, label(f, name, c.color, &role)};
}

struct SGreeting {
    const char *path;
    const char *group;
    SColor color;
    SLabelFrame frame;
};

}  // namespace

std::vector<SPicture> makeLabels()
{
    CFont bold(kFontBold), book(kFontBook);
    // Each moment a credit appears in an accent of its own, so every one is
    // a new event: cyan, magenta, amber (both of its pair), then cyan again.
    const SColor cyan = {0.2f, 0.85f, 1.0f, 0.9f}, magenta = {1.0f, 0.3f, 0.85f, 0.9f},
                 amber = {1.0f, 0.68f, 0.12f, 0.9f};
    const SCredit credits[5] = {{datafile::g_texByQuenn, "quenn", "code", cyan},
                                {datafile::g_texByTrosk, "trosk", "music", magenta},
                                {datafile::g_texByPlimb, "plimb", "graphics", amber},
                                {datafile::g_texByVarrik, "varrik", "models", amber},
                                {datafile::g_texByDorsel, "dorsel", "design", cyan}};
    // Painted at their size halfway through their three seconds (brimvale, the
    // narrowest, at its size near the end), all stored at one size. The rows
    // each name may use keep it on screen throughout and clear of what the
    // background holds: kestral9 above the girl's head, ostinak under the
    // top edge, fjellbo above the closing line and left of the head.
    // One warm glow for every name: the sunset's.
    const SColor warm = {1.0f, 0.45f, 0.25f, 0.9f};
    const int stored = 512;
    const SGreeting greetings[4] = {
        {datafile::g_texGreetBrimvale, "brimvale", warm, {256, 256, 90, 152, stored, stored}},
        {datafile::g_texGreetOstinak, "ostinak", warm, {444, 192, 66, 184, stored, stored}},
        {datafile::g_texGreetFjellbo, "fjellbo", warm, {562, 486, 116, 262, stored, stored}},
        {datafile::g_texGreetKestral9, "kestral9", warm, {582, 256, 56, 168, stored, stored}}};
    std::vector<SPicture> out;
    for (const SCredit &c : credits)
        out.push_back(credit(bold, book, c));
    for (const SGreeting &g : greetings) {
        const STwoLineSizes fitted = fittedSizes(bold, book, g.frame, "greetings to", g.group);
        out.push_back({g.path, label(g.frame, twoLines(bold, book, g.frame, fitted, "greetings to", g.group),
                                     g.color)});
    }
    return out;
}
