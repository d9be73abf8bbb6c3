// Overlay and tint helpers on the offscreen GL context: the pixels they cover
// and, above all, the GL state each one leaves for the scenes.
#include <gtest/gtest.h>

#include "draw/overlay.h"
#include "tests/support/gl_context.h"

namespace {
struct SCapability {
    GLenum name;
    const char *label;
};

// The order here is part of expectCapabilities' contract: its eight-entry arrays name these
// capabilities by position. An entry added or moved here must be matched in every expected array.
const SCapability kTracked[] = {
    {GL_DEPTH_TEST, "depth test"},
    {GL_LIGHTING, "lighting"},
    {GL_TEXTURE_GEN_S, "texgen S"},
    {GL_TEXTURE_GEN_T, "texgen T"},
    {GL_TEXTURE_2D, "texture 2D"},
    {GL_BLEND, "blend"},
    {GL_FOG, "fog"},
    {GL_CULL_FACE, "cull face"},
};

// Puts all eight tracked capabilities in one state, so a test can tell what a helper changed from
// what it kept.
void setAll(bool on)
{
    for (const SCapability &c : kTracked) {
        if (on)
            glEnable(c.name);
        else
            glDisable(c.name);
    }
}

// Expected state of each tracked capability: 1 on, 0 off, -1 as it was (`before`).
void expectCapabilities(const int (&expected)[8], bool before)
{
    for (int i = 0; i < 8; ++i) {
        // For example, an entry of -1 with `before` false wants the capability off; 1 wants it on
        // whatever `before` is.
        const bool want = expected[i] < 0 ? before : expected[i] == 1;
        EXPECT_EQ(glIsEnabled(kTracked[i].name) == GL_TRUE, want) << kTracked[i].label;
    }
}

GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// count must cover every value the query writes, e.g. 16 for a matrix or 4 for the current colour.
std::vector<float> floats(GLenum name, int count)
{
    std::vector<float> values(count);
    glGetFloatv(name, values.data());
    return values;
}

// 2 x 2 texture, stored first row: red, green; second row: blue, white.
GLuint makeCornerTexture()
{
    // Rows are 6 bytes with no padding. GL_NEAREST keeps each quarter of a drawn quad one pure
    // colour, and none of the four texels is black, which the rectangle test relies on when it
    // counts drawn pixels.
    const unsigned char texels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    return makeTestTexture(texels, GL_NEAREST);
}

class Overlay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(context.ok());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
    }

    unsigned char red(int x, int y)
    {
        unsigned char rgba[4];
        context.pixel(x, y, rgba);
        return rgba[0];
    }

    std::vector<unsigned char> rgb(int x, int y)
    {
        unsigned char rgba[4];
        context.pixel(x, y, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    CTestGLContext context;
};

// Running once with every tracked capability on and once with all off shows which ones
// beginOverlay and endOverlay force (depth test, lighting, texgen). It also shows which they leave
// as the caller had them (texturing, blend, fog, culling).
TEST_F(Overlay, BeginSwitchesToPixelsAndEndRestores)
{
    for (bool before : {true, false}) {
        SCOPED_TRACE(before);
        setAll(before);
        glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
        useFrameProjection();
        const std::vector<float> projection = floats(GL_PROJECTION_MATRIX, 16);
        glTranslatef(1, 2, 3);
        const std::vector<float> modelview = floats(GL_MODELVIEW_MATRIX, 16);

        // beginOverlay pushes both matrix stacks, so each stack is 2 deep until endOverlay pops
        // them; the current colour is left alone.
        beginOverlay(800, 600);
        expectCapabilities({0, 0, 0, 0, -1, -1, -1, -1}, before);
        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 2);
        EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 2);
        const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        EXPECT_EQ(floats(GL_MODELVIEW_MATRIX, 16), identity);
        // This is the column-major form of glOrtho(0, 800, 0, 600, -1, 1). It scales x by 2/800, y
        // by 2/600 and z by -1, and its last column moves (0, 0) to (-1, -1). Rectangles are
        // therefore in window pixels, with y growing upwards from the bottom row.
        const std::vector<float> ortho = {2.0f / 800, 0, 0,  0, 0,  2.0f / 600, 0, 0,
                                          0,          0, -1, 0, -1, -1,         0, 1};
        std::vector<float> got = floats(GL_PROJECTION_MATRIX, 16);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(got[i], ortho[i], 1e-7f) << i;
        EXPECT_EQ(floats(GL_CURRENT_COLOR, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.125f}));

        endOverlay();
        // endOverlay turns depth test and lighting on whatever they were before beginOverlay, so
        // with `before` false they do not come back off; texgen stays off.
        expectCapabilities({1, 1, 0, 0, -1, -1, -1, -1}, before);
        EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1);
        EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), 1);
        // Both matrices come back exactly, including the translation made after the projection was
        // set.
        EXPECT_EQ(floats(GL_MODELVIEW_MATRIX, 16), modelview);
        EXPECT_EQ(floats(GL_PROJECTION_MATRIX, 16), projection);
    }
}

// With blending off and a white colour, the texels reach the pixels unchanged. The first stored
// row (red, green) lands at y = 590, near the top of the bottom-up window.
TEST_F(Overlay, ImageQuadShowsTheFirstStoredRowAtTheTop)
{
    GLuint texture = makeCornerTexture();
    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    beginOverlay(800, 600);
    drawImageQuad(0, 0, 800, 600, texture);
    endOverlay();
    EXPECT_EQ(rgb(10, 590), (std::vector<unsigned char>{255, 0, 0}));
    EXPECT_EQ(rgb(790, 590), (std::vector<unsigned char>{0, 255, 0}));
    EXPECT_EQ(rgb(10, 10), (std::vector<unsigned char>{0, 0, 255}));
    EXPECT_EQ(rgb(790, 10), (std::vector<unsigned char>{255, 255, 255}));
    // drawImageQuad leaves texturing on and the texture bound, and does not switch blending on.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), texture);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// The blended quad maps the texture the other way up: red and green land at y = 10. The caller's
// dim colour and additive blend function do not reach the pixels. Afterwards blending is off,
// texturing on, the blend function back to source alpha and the colour opaque white.
TEST_F(Overlay, BlendedImageQuadShowsTheFirstStoredRowAtTheBottom)
{
    GLuint texture = makeCornerTexture();
    glColor4f(0.2f, 0.2f, 0.2f, 0.1f);
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_TEXTURE_2D);
    beginOverlay(800, 600);
    drawBlendedImageQuad(0, 0, 800, 600, texture);
    endOverlay();
    EXPECT_EQ(rgb(10, 10), (std::vector<unsigned char>{255, 0, 0}));
    EXPECT_EQ(rgb(790, 10), (std::vector<unsigned char>{0, 255, 0}));
    EXPECT_EQ(rgb(10, 590), (std::vector<unsigned char>{0, 0, 255}));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(floats(GL_CURRENT_COLOR, 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(static_cast<GLuint>(integer(GL_TEXTURE_BINDING_2D)), texture);
}

TEST_F(Overlay, RectanglesAreInWindowPixels)
{
    GLuint texture = makeCornerTexture();
    glColor4f(1, 1, 1, 1);
    struct SCase {
        const char *name;
        int x, y, w, h;
        bool cull;
        int insideX, insideY;  // -1: nothing may be drawn
    };
    for (const SCase &c : {
             SCase{"positive", 100, 50, 200, 100, false, 150, 100},
             SCase{"partly below the window", 400, -75, 100, 100, false, 450, 10},
             SCase{"negative width mirrors about x", 300, 100, -100, 50, false, 250, 120},
             SCase{"negative width is culled as a back face", 300, 100, -100, 50, true, -1, -1},
             SCase{"zero height", 100, 100, 200, 0, false, -1, -1},
         }) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        // beginOverlay leaves face culling as the caller had it. A negative width reverses the
        // quad's winding, so with culling on it is removed as a back face.
        if (c.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        beginOverlay(800, 600);
        drawImageQuad(c.x, c.y, c.w, c.h, texture);
        endOverlay();
        std::vector<unsigned char> pixels = context.readPixels();
        size_t drawn = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            drawn += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
        if (c.insideX < 0) {
            EXPECT_EQ(drawn, 0u);
        } else {
            EXPECT_NE(rgb(c.insideX, c.insideY), (std::vector<unsigned char>{0, 0, 0}));
            // "Partly below" has y = -75 and h = 100, so y0 = 0 and 25 rows of 100 pixels (2500)
            // are drawn. "Negative width" spans x 200 to 300 over 50 rows, 5000 pixels, and x0 - 1
            // = 199 must stay black.
            const int x0 = c.w < 0 ? c.x + c.w : c.x;
            const int y0 = c.y < 0 ? 0 : c.y;
            EXPECT_EQ(drawn, static_cast<size_t>(std::abs(c.w)) * (c.y + c.h - y0));
            EXPECT_EQ(rgb(x0 - 1, c.insideY), (std::vector<unsigned char>{0, 0, 0}));
        }
    }
    glDisable(GL_CULL_FACE);
}

// drawImageQuad draws with the caller's colour and blend state. Alpha 0.5 over black gives 127.5,
// read as 128, only while blending is on; with it off the red texel is drawn at 255.
TEST_F(Overlay, ImageQuadIsTranslucentOnlyWhenTheCallerBlends)
{
    GLuint texture = makeCornerTexture();
    for (bool blend : {true, false}) {
        SCOPED_TRACE(blend);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 0.5f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        beginOverlay(800, 600);
        drawImageQuad(0, 0, 800, 600, texture);
        endOverlay();
        EXPECT_NEAR(red(10, 590), blend ? 128 : 255, 1);
    }
    glDisable(GL_BLEND);
}

// Each projection comes with its own half sizes. The corner checks show the quad reaches all four
// corners under each perspective, despite the caller's modelview translation.
TEST_F(Overlay, TintQuadCoversTheViewAndLeavesItsState)
{
    struct SCase {
        const char *name;
        double fov, aspect;
        float halfWidth, halfHeight;
    };
    for (const SCase &c :
         {SCase{"frame projection", 45, 1, 0.6f, 0.42f},
          SCase{"window projection", 45, 4.0 / 3.0, 0.6f, 0.42f}, SCase{"room projection", 70, 1, 1, 1}}) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // This leaves depth test, texturing, texgen, lighting, blending and culling on while the
        // quad is drawn; the depth buffer has just been cleared.
        setAll(true);
        // Fog is the caller's business: the tint quad is fogged like anything else.
        glDisable(GL_FOG);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(c.fov, c.aspect, 1.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(5, 0, -3);
        const std::vector<float> modelview = floats(GL_MODELVIEW_MATRIX, 16);
        // The caller's GL_ONE, GL_ZERO does not survive the call: afterwards the blend function is
        // source alpha over one minus source alpha.
        glBlendFunc(GL_ONE, GL_ZERO);

        drawTintQuad(1, 0.5f, 0.25f, 1, c.halfWidth, c.halfHeight);

        // Colour (1, 0.5, 0.25) at alpha 1 gives 255, 127.5 and 63.75, read as 255, 128 and 64.
        for (int x : {0, 799})
            for (int y : {0, 599})
                EXPECT_EQ(rgb(x, y), (std::vector<unsigned char>{255, 128, 64}));
        // After the call, blending and texgen are off, and depth test, lighting and texturing are
        // on. Fog stays off and culling on as they were set, and the translated modelview is
        // restored on a stack 1 deep.
        expectCapabilities({1, 1, 0, 0, 1, 0, 0, 1}, true);
        EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
        EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(floats(GL_CURRENT_COLOR, 4), (std::vector<float>{1, 0.5f, 0.25f, 1}));
        EXPECT_EQ(floats(GL_MODELVIEW_MATRIX, 16), modelview);
        EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1);
    }
}

// The cleared colour is not black, so any change by the quad would show. The test checks only the
// result, which holds whether the quad is skipped or drawn with no effect.
TEST_F(Overlay, TintQuadWithoutAlphaChangesNoPixel)
{
    useFrameProjection();
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<unsigned char> before = context.readPixels();
    for (float alpha : {0.0f, -0.5f}) {
        drawTintQuad(1, 1, 1, alpha);
        EXPECT_EQ(context.readPixels(), before);
        // The current colour still ends with the given alpha, negative included, while blending
        // ends off and lighting on.
        EXPECT_EQ(floats(GL_CURRENT_COLOR, 4)[3], alpha);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    }
}
}  // namespace
