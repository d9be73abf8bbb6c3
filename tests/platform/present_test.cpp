// The GL side: the context, the virtual 800 x 600 framebuffer, presenting
// frames (swap hook, letterbox, GL state kept) and the virtual clock.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/linux/layer.h"
#include "tests/support/test_window.h"

#include <GL/glext.h>

namespace {
// A copy of the last frame that the swap hook received, rows bottom first, with the number of
// swaps that reached the hook.
struct SFrame {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    int swaps = 0;

    // Byte offset (y*width + x)*4; for (10,10) in an 800-wide frame that is 8010*4 = 32040.
    const unsigned char *at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Each test gets a fresh window with a current GL context and a hook that copies every presented
// frame into frame.
class Presenting : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(window.hwnd, nullptr);
        ASSERT_TRUE(window.makeContext());
        // The hook copies width*height*4 bytes, because the buffer it is given is only read during
        // the call.
        hostSetSwapHook([this](const unsigned char *rgba, int width, int height) {
            frame.rgba.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
            frame.width = width;
            frame.height = height;
            ++frame.swaps;
        });
    }
    // The hook captures this, so it must be removed before the fixture goes away.
    void TearDown() override { hostSetSwapHook(nullptr); }

    CTestWindow window;
    SFrame frame;
};

// A tolerance of 1 absorbs float-to-byte rounding, so that 0.2 may read as 51 or 52.
void expectColor(const unsigned char *pixel, int r, int g, int b)
{
    EXPECT_NEAR(pixel[0], r, 1);
    EXPECT_NEAR(pixel[1], g, 1);
    EXPECT_NEAR(pixel[2], b, 1);
}

TEST(Context, FailsWithoutAWindowOrWithoutOpenGlInTheFormat)
{
    CTestWindow window;
    HDC dc = GetDC(window.hwnd);
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER;
    // A format without PFD_SUPPORT_OPENGL is refused with 0; with it, format 1 is returned.
    EXPECT_EQ(ChoosePixelFormat(dc, &descriptor), 0);
    descriptor.dwFlags |= PFD_SUPPORT_OPENGL;
    EXPECT_EQ(ChoosePixelFormat(dc, &descriptor), 1);
    // A context needs SetPixelFormat first, and SetPixelFormat fails once the window is destroyed.
    EXPECT_EQ(wglCreateContext(dc), nullptr);  // no pixel format yet
    DestroyWindow(window.hwnd);
    EXPECT_FALSE(SetPixelFormat(dc, 1, &descriptor));
}

TEST_F(Presenting, HookGetsTheFrameTheDemoDrewBottomRowFirst)
{
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 100, 50);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(SwapBuffers(window.hdc));

    ASSERT_EQ(frame.swaps, 1);
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 600);
    // Row 0 is the bottom, so (10,10) and (99,49) lie in the 100x50 scissored red corner. (100,10)
    // is one column past it, and (10,590) lies near the top in the clear colour, 0.2*255 = 51.
    expectColor(frame.at(10, 10), 255, 0, 0);
    expectColor(frame.at(99, 49), 255, 0, 0);
    expectColor(frame.at(10, 590), 51, 102, 153);
    expectColor(frame.at(799, 599), 51, 102, 153);
    expectColor(frame.at(100, 10), 51, 102, 153);
}

// A desktop of the given size to show frames on, as a framebuffer of its own
// that starts white, so that the bars must really be drawn.
class CScreen {
public:
    // Builds an RGBA8 renderbuffer of the desktop's size behind a framebuffer of its own, clears
    // it white, and then binds back whatever framebuffer was current, so the demo keeps drawing to
    // the virtual screen.
    CScreen(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4)
    {
        genFramebuffers = load<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        bindFramebuffer = load<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        auto genRenderbuffers = load<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
        auto bindRenderbuffer = load<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
        auto storage = load<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
        auto attach = load<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
        GLuint color = 0;
        genRenderbuffers(1, &color);
        bindRenderbuffer(GL_RENDERBUFFER, color);
        storage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        // Saved before this screen's framebuffer is bound, so that the constructor and show() can
        // restore it.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &virtualScreen);
        genFramebuffers(1, &screen);
        bindFramebuffer(GL_FRAMEBUFFER, screen);
        attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(virtualScreen));
    }

    // Shows the current frame on this screen and reads back what it shows.
    void show()
    {
        // The layer draws the current virtual frame into this screen's framebuffer, scaled and
        // letterboxed to width x height.
        layerBlitFramebuffer(screen, width, height);
        bindFramebuffer(GL_READ_FRAMEBUFFER, screen);
        // A pack alignment of 1 makes the read-back independent of whatever alignment the demo
        // left set.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Rebinds the virtual screen for both reading and drawing, which the read binding above
        // had changed.
        bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(virtualScreen));
    }

    const unsigned char *at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }

    int width;
    int height;
    std::vector<unsigned char> pixels;

private:
    // Entry points for framebuffer objects are fetched at run time through SDL, not linked
    // directly.
    template <typename T> static T load(const char *name)
    {
        return reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    }
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    GLuint screen = 0;
    GLint virtualScreen = 0;
};

// Swapping, and showing the frame scaled on a desktop, which draws with GL.
TEST_F(Presenting, SwapLeavesTheDemosStateAndErrorsAlone)
{
    CScreen screen(1920, 1080);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(3.0f, 0.0f, 0.0f);
    glViewport(10, 20, 300, 200);
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    glEnable(GL_SCISSOR_TEST);
    glScissor(5, 6, 70, 80);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    // Checked right after the swap and before show(), because show() sets its own alignment of 1.
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_TRUE(SwapBuffers(window.hdc));
    GLint alignment = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);
    screen.show();  // reads back with its own alignment
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    EXPECT_EQ(binding, static_cast<GLint>(texture));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_MODULATE);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[12], 3.0f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[1], 20);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 200);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.1f);
    EXPECT_FLOAT_EQ(clear[3], 0.4f);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 5);
    EXPECT_EQ(box[3], 80);
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0]);
    EXPECT_FALSE(mask[1]);
    EXPECT_FALSE(mask[3]);
    // After the swap, the demo's reads and draws both go back to the nonzero framebuffer of the
    // virtual screen, not to the window's default one.
    GLint drawBinding = 0;
    GLint readBinding = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    EXPECT_NE(drawBinding, 0);
    EXPECT_EQ(readBinding, drawBinding);
}

TEST_F(Presenting, ReadsAndTextureCopiesComeFromTheVirtualScreen)
{
    // A second frame after a swap, to show the framebuffer is bound again.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(window.hdc);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    unsigned char corner[4] = {};
    // (799,599) is the top-right pixel of the 800x600 virtual screen, so the read must come from
    // that screen.
    glReadPixels(799, 599, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    expectColor(corner, 0, 0, 255);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Copying 512x512 from the origin must take blue from the virtual screen at both the first and
    // last texel.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 512, 512, 0);
    std::vector<unsigned char> copied(512 * 512 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, copied.data());
    expectColor(&copied[0], 0, 0, 255);
    expectColor(&copied[(511 * 512 + 511) * 4], 0, 0, 255);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A 16:9 screen: the picture keeps 4:3 between black bars, whatever scissor
// and colour mask the demo left set.
TEST_F(Presenting, WideScreenShowsThePictureBetweenBlackBars)
{
    CScreen screen(1280, 720);
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 10, 10);
    // With every channel masked and a 10x10 scissor, the bars over the white screen only appear if
    // presenting ignores the demo's mask and scissor.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    screen.show();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);

    // At 1280x720 the picture is 960 wide and spans columns 160 to 1119; each edge is probed on
    // both sides.
    const int columns[] = {0, 159, 160, 640, 1119, 1120, 1279};
    const bool inPicture[] = {false, false, true, true, true, false, false};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(columns[i]);
        for (int y : {0, 360, 719}) {
            if (inPicture[i])
                expectColor(screen.at(columns[i], y), 255, 128, 0);
            else
                expectColor(screen.at(columns[i], y), 0, 0, 0);
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// On a screen twice the mode's size every pixel becomes an exact 2 x 2 block;
// at other scales the picture is filtered, never sampled unevenly.
TEST_F(Presenting, WholeMultiplesRepeatPixelsOtherSizesAreFiltered)
{
    std::vector<unsigned char> checker(800 * 600 * 4);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            unsigned char *p = &checker[(static_cast<size_t>(y) * 800 + x) * 4];
            // Black and white alternate with the parity of x + y, so any uneven sampling shows.
            p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
            p[3] = 255;
        }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // With identity matrices, (-1,-1) is the bottom-left corner, so glDrawPixels fills the whole
    // 800x600 screen.
    glRasterPos2f(-1.0f, -1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(800, 600, GL_RGBA, GL_UNSIGNED_BYTE, checker.data());

    CScreen twice(1600, 1200);
    twice.show();
    int mismatches = 0;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x)
            mismatches += twice.at(x, y)[0] != checker[(static_cast<size_t>(y / 2) * 800 + x / 2) * 4];
    EXPECT_EQ(mismatches, 0);

    // Here 960/800 = 1.2, so source pixels cannot map whole onto screen pixels.
    CScreen wide(1280, 720);  // 1.2 times
    wide.show();
    int greys = 0;
    // Columns 160 to 1119 are the picture's. Grey values show that neighbouring black and white
    // pixels were blended; more than half of the 960 columns must be grey.
    for (int x = 160; x < 1120; ++x)
        greys += wide.at(x, 360)[0] > 40 && wide.at(x, 360)[0] < 215;
    EXPECT_GT(greys, 480);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A frame the host does not want is neither rasterised nor read back; the
// next wanted one is drawn in full, with the demo's scissor state back.
TEST_F(Presenting, FramesTheHostDoesNotWantAreNotDrawn)
{
    std::vector<long long> asked;
    // Records each frame number asked about and declines only frame 1.
    hostSetFrameFilter([&asked](long long frame) {
        asked.push_back(frame);
        return frame != 1;
    });
    glScissor(1, 2, 3, 4);
    auto clearTo = [](float r, float g, float b) {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    clearTo(1, 0, 0);
    SwapBuffers(window.hdc);
    // The first swap showed frame 0 and asked about frame 1. Frame 1 is not wanted, so this clear
    // does not reach the pixels and the read below still gives red.
    clearTo(0, 1, 0);  // frame 1, not wanted
    unsigned char during[4] = {};
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, during);
    SwapBuffers(window.hdc);
    // The second swap presented nothing, and afterwards the scissor is off again with the demo's
    // box of (1,2,3,4) still set.
    EXPECT_EQ(frame.swaps, 1);
    expectColor(during, 255, 0, 0);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 1);
    EXPECT_EQ(box[3], 4);
    clearTo(0, 0, 1);
    SwapBuffers(window.hdc);
    hostSetFrameFilter(nullptr);
    EXPECT_EQ(frame.swaps, 2);
    expectColor(frame.at(400, 300), 0, 0, 255);
    EXPECT_EQ(asked, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Frame n starts at n * den / num seconds, rounded once: summing the rounded
// period would be microseconds behind by the end of the timeline.
TEST_F(Presenting, VirtualClockComputesEachFrameFromItsIndex)
{
    // Drops the hook so that the 8980 swaps below do not each copy a frame.
    hostSetSwapHook(nullptr);
    struct SCase {
        SFrameRate rate;
        long long frameOne;
        long long frame8980;
    };
    // Counts are in nanoseconds. At 60/1, frame 1 is 1e9/60 = 16666666.67, rounded to 16666667,
    // and frame 8980 is 149666666666.67, rounded to 149666666667. Summing the rounded period would
    // give 16666667*8980 = 149666669660, about 3 microseconds too late.
    const SCase cases[] = {
        {{60, 1}, 16666667, 149666666667LL},
        {{60000, 1001}, 16683333, 149816333333LL},
        {{30000, 1001}, 33366667, 299632666667LL},
        {{25, 1}, 40000000, 359200000000LL},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.rate.num);
        hostUseVirtualClock(c.rate);
        LARGE_INTEGER count;
        QueryPerformanceCounter(&count);
        // Choosing a virtual clock starts its count at 0 for frame 0.
        EXPECT_EQ(count.QuadPart, 0);
        SwapBuffers(window.hdc);
        QueryPerformanceCounter(&count);
        EXPECT_EQ(count.QuadPart, c.frameOne);
        // Together with the swap above, this makes 8980 swaps.
        for (int i = 1; i < 8980; ++i)
            SwapBuffers(window.hdc);
        QueryPerformanceCounter(&count);
        EXPECT_EQ(count.QuadPart, c.frame8980);
    }
    hostUseRealClock();
}

TEST_F(Presenting, ContextOutlivesItsDestroyedWindowUntilDeleted)
{
    EXPECT_TRUE(DestroyWindow(window.hwnd));
    // Once its window is destroyed, the context can no longer be swapped or made current. It can
    // still be released with nullptr and deleted, but only once.
    EXPECT_FALSE(SwapBuffers(window.hdc));
    EXPECT_FALSE(wglMakeCurrent(window.hdc, window.hrc));
    EXPECT_TRUE(wglMakeCurrent(window.hdc, nullptr));
    EXPECT_TRUE(wglDeleteContext(window.hrc));
    EXPECT_FALSE(wglDeleteContext(window.hrc));
}
}  // namespace
