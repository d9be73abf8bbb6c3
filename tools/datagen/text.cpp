// FreeType glyph rendering into coverage masks (8-bit antialiased bitmaps).
#include "tools/datagen/text.h"

#include <algorithm>
#include <cstdlib>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
// Walks a line's glyphs, handing each with the kerning (whole pixels) that
// goes before it.
template <typename F> void forEachGlyph(FT_Face f, const std::string &text, F visit)
{
    // Starting at 0 means the first glyph gets no kerning. A character with no glyph has index 0,
    // so the glyph after it gets none either.
    FT_UInt previous = 0;
    // Each byte is taken as one character code, so a multi-byte UTF-8 character maps byte by byte.
    for (unsigned char ch : text) {
        const FT_UInt glyph = FT_Get_Char_Index(f, ch);
        long kerning = 0;
        if (previous && FT_HAS_KERNING(f)) {
            FT_Vector kern;
            FT_Get_Kerning(f, previous, glyph, FT_KERNING_DEFAULT, &kern);
            // Kerning comes in 26.6 fixed point, and the shift keeps whole pixels, rounding down:
            // 128 gives 2, and -65 gives -2.
            kerning = kern.x >> 6;
        }
        previous = glyph;
        visit(glyph, kerning);
    }
}
}  // namespace

std::string fontPath(const char *font)
{
    const char *dir = std::getenv("FJOLBAR_FONT_DIR");
    // The variable only wins when it is set and not empty.
    return std::string(dir && *dir ? dir : kFontDir) + "/" + font;
}

// On any failure the pointers stay null, so ok() is false, measure returns 0 and draw does
// nothing.
CFont::CFont(const char *font) : library(nullptr), face(nullptr)
{
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0)
        return;
    // The library is stored before the face loads, so the destructor frees it even when the face
    // fails.
    library = lib;
    FT_Face f;
    if (FT_New_Face(lib, fontPath(font).c_str(), 0, &f) == 0)
        face = f;
}

CFont::~CFont()
{
    // The face goes first because it belongs to the library.
    if (face)
        FT_Done_Face(static_cast<FT_Face>(face));
    if (library)
        FT_Done_FreeType(static_cast<FT_Library>(library));
}

int CFont::measure(const std::string &text, int pixelSize, int tracking)
{
    if (!face)
        return 0;
    FT_Face f = static_cast<FT_Face>(face);
    // The face is shared, so measure and draw each set the size again before use.
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    long width = 0;
    forEachGlyph(f, text, [&](FT_UInt glyph, long kerning) {
        width += kerning;
        if (FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT) == 0)
            width += (f->glyph->advance.x >> 6) + tracking;
    });
    // Tracking follows every glyph, and the last one is taken back off. For "ab" with advances 10
    // and 12 and tracking 2, the width is 10+2+12+2-2 = 24.
    return static_cast<int>(width - (text.empty() ? 0 : tracking));
}

void CFont::draw(CMask &mask, const std::string &text, int pixelSize, int x, int y, int tracking)
{
    if (!face)
        return;
    FT_Face f = static_cast<FT_Face>(face);
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    long penX = x;
    forEachGlyph(f, text, [&](FT_UInt glyph, long kerning) {
        penX += kerning;
        if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER) != 0)
            return;
        const FT_Bitmap &bitmap = f->glyph->bitmap;
        // bitmap_top is the height above the baseline, and the mask's y runs down.
        const int left = static_cast<int>(penX) + f->glyph->bitmap_left, top = y - f->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int mx = left + static_cast<int>(col), my = top + static_cast<int>(row);
                if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height)
                    continue;
                // Rows step by pitch, which can be wider than the bitmap.
                const float k = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
                float &m = mask.at(mx, my);
                // Overlapping glyphs add up, capped at full coverage.
                m = std::min(1.0f, m + k);
            }
        }
        penX += (f->glyph->advance.x >> 6) + tracking;
    });
}

void CFont::drawCentred(CMask &mask, const std::string &text, int pixelSize, int cx, int y, int tracking)
{
    // Integer halving: a width of 25 centred on 100 starts at 88.
    draw(mask, text, pixelSize, cx - measure(text, pixelSize, tracking) / 2, y, tracking);
}

void glowText(CRaster &r, CFont &font, const std::string &text, int size, int cx, int baseline, SColor color,
              SColor glow, int glowRadius, int tracking)
{
    // The mask matches the raster's size, so both paint calls place it at 0, 0.
    CMask mask(r.width, r.height);
    font.drawCentred(mask, text, size, cx, baseline, tracking);
    CMask halo = mask;
    halo.blur(glowRadius);
    // The halo goes on first so the sharp text lies over it.
    r.paintMask(halo, 0, 0, glow, 2.0f);
    r.paintMask(mask, 0, 0, color);
}
