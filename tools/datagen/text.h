// Text set with FreeType in a DejaVu font, drawn as coverage into masks.
#pragma once

#include <string>

#include "tools/datagen/raster.h"

// The fonts the pictures are set in (Debian's fonts-dejavu-core), read from
// kFontDir, or from the folder FJOLBAR_FONT_DIR names.
const char *const kFontDir = "/usr/share/fonts/truetype/dejavu";
const char *const kFontBold = "DejaVuSans-Bold.ttf";
const char *const kFontBook = "DejaVuSans.ttf";
const char *const kFontMono = "DejaVuSansMono-Bold.ttf";
const char *const kFonts[] = {kFontBold, kFontBook, kFontMono};

std::string fontPath(const char *font);

class CFont {
public:
    // One of the fonts above; ok() is false when it cannot be loaded.
    explicit CFont(const char *font);
    ~CFont();
    CFont(const CFont &) = delete;
    CFont &operator=(const CFont &) = delete;

    bool ok() const { return face != nullptr; }
    // Advance width in pixels of the text at this pixel height.
    int measure(const std::string &text, int pixelSize, int tracking = 0);
    // Adds the text's coverage to the mask, baseline at y, starting at x.
    void draw(CMask &mask, const std::string &text, int pixelSize, int x, int y, int tracking = 0);
    // The same, centred horizontally on cx.
    void drawCentred(CMask &mask, const std::string &text, int pixelSize, int cx, int y, int tracking = 0);

private:
    void *library;
    void *face;
};

// Text centred on cx with a soft glow of the given colour behind it.
void glowText(CRaster &r, CFont &font, const std::string &text, int size, int cx, int baseline, SColor color,
              SColor glow, int glowRadius, int tracking = 0);
