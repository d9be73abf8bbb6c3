// The off-screen framebuffer behind the virtual full-screen mode, and the
// presentation of each frame: swap hook, letterboxed picture, buffer swap.
#include <cstdlib>
#include <vector>

#include "platform/letterbox.h"
#include "platform/linux/layer.h"

namespace {
// Lives in the session, so hostReset's fresh session starts it empty.
SFramebuffer &framebuffer()
{
    return layer().session.framebuffer;
}

// Casts SDL's untyped address to the entry's own function-pointer type; false when SDL has no
// address for the name.
template <typename T> bool load(T &entry, const char *name)
{
    entry = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    return entry != nullptr;
}

bool loadApi(SFramebufferApi &api)
{
    // The && chain stops at the first missing name, so one absent entry point makes framebuffer
    // creation fail.
    return load(api.genFramebuffers, "glGenFramebuffers") &&
           load(api.deleteFramebuffers, "glDeleteFramebuffers") &&
           load(api.bindFramebuffer, "glBindFramebuffer") &&
           load(api.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           load(api.framebufferTexture2D, "glFramebufferTexture2D") &&
           load(api.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           load(api.genRenderbuffers, "glGenRenderbuffers") &&
           load(api.deleteRenderbuffers, "glDeleteRenderbuffers") &&
           load(api.bindRenderbuffer, "glBindRenderbuffer") &&
           load(api.renderbufferStorage, "glRenderbufferStorage");
}

// Entry points can be returned for functions the context lacks, so the
// version and extensions decide, not the pointers.
bool loadApiForCurrentContext(SFramebufferApi &api)
{
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    if (!version)
        return false;
    // atoi reads only the leading major number, so a version string starting "2.1" gives 2. GL 3.0
    // and later have framebuffer objects in the core; older contexts need the ARB extension.
    if (std::atoi(version) >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
        return loadApi(api);
    return false;
}

// The frame as one textured quad over the letterbox rectangle. A software
// renderer draws this faster than it blits. Whole multiples of the size are
// sampled nearest, which is exact there; other sizes are filtered.
void drawPicture(const SFramebuffer &state, const SLetterbox &box)
{
    // Nearest only for one equal whole scale: 800 x 600 into 1600 x 1200 is 2 and 2. Into 1440 x
    // 1080, 1440 % 800 is 640, so the filter is linear.
    const bool wholeMultiple = box.width % state.width == 0 && box.height % state.height == 0 &&
                               box.width / state.width == box.height / state.height;
    const GLenum filter = wholeMultiple ? GL_NEAREST : GL_LINEAR;
    // These are states that could recolour, drop or discard the quad's fragments. The caller's
    // glPushAttrib gives the demo's settings back afterwards.
    const GLenum off[] = {GL_LIGHTING,     GL_DEPTH_TEST,     GL_BLEND,          GL_ALPHA_TEST,
                          GL_FOG,          GL_CULL_FACE,      GL_TEXTURE_GEN_S,  GL_TEXTURE_GEN_T,
                          GL_STENCIL_TEST, GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE};
    for (GLenum capability : off)
        glDisable(capability);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, state.color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glViewport(box.x, box.y, box.width, box.height);
    // glPushAttrib does not save matrices, so each stack is pushed and set to identity here. The
    // quad's -1..1 corners then map exactly onto the viewport, which is the letterbox rectangle.
    const GLenum stacks[] = {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW};
    for (GLenum stack : stacks) {
        glMatrixMode(stack);
        glPushMatrix();
        glLoadIdentity();
    }
    glBegin(GL_QUADS);
    // Texture coordinate 0,0 sits at the lower-left corner, matching the bottom-first rows the
    // texture was rendered with, so the picture is not flipped.
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    for (GLenum stack : stacks) {
        glMatrixMode(stack);
        glPopMatrix();
    }
}

void sendFrameToHook(int width, int height)
{
    const HostSwapHook &hook = layerSettings().swapHook;
    // A skipped frame was drawn under an empty scissor box, so there is nothing worth reading.
    if (!hook || width <= 0 || height <= 0 || layer().session.frameSkip.skipping)
        return;
    // Kept from frame to frame: a frame is 2 MB.
    std::vector<unsigned char> &pixels = framebuffer().readBack;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    // The demo's pack settings are saved and replaced by tight packing, so each row is exactly
    // width * 4 bytes. They are restored before the hook runs.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    // This reads the bound read framebuffer: the off-screen one when it exists, otherwise the
    // window's back buffer before the swap.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    // The buffer is reused and overwritten on the next frame, so the hook must copy anything it
    // keeps.
    hook(pixels.data(), width, height);
}

}  // namespace

// When a framebuffer already exists it returns true at once, whatever size is asked for. On
// success the new framebuffer stays bound for both drawing and reading, so the demo draws into it.
bool layerFramebufferCreate(int width, int height)
{
    SFramebuffer &state = framebuffer();
    if (state.framebuffer)
        return true;
    if (width <= 0 || height <= 0 || !loadApiForCurrentContext(state.api))
        return false;
    SFramebufferApi &api = state.api;
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &state.color);
    glBindTexture(GL_TEXTURE_2D, state.color);
    // A null pointer allocates storage only; the contents are undefined until the clear below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    GLint previousRenderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    api.genRenderbuffers(1, &state.depth);
    api.bindRenderbuffer(GL_RENDERBUFFER, state.depth);
    api.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    api.bindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    api.genFramebuffers(1, &state.framebuffer);
    api.bindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
    api.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, state.color, 0);
    api.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, state.depth);
    // On an incomplete framebuffer, destroy deletes what was made and binds framebuffer 0, so
    // drawing falls back to the window.
    if (api.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        layerFramebufferDestroy();
        return false;
    }
    state.width = width;
    state.height = height;
    // Start as a fresh window would: cleared.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

bool layerFramebufferActive()
{
    return framebuffer().framebuffer != 0;
}

void layerFramebufferDestroy()
{
    SFramebuffer &state = framebuffer();
    // Any of the three names being set means loadApi succeeded, so the api pointers exist. When
    // none is set, no GL call is made at all.
    if (state.framebuffer || state.color || state.depth) {
        state.api.bindFramebuffer(GL_FRAMEBUFFER, 0);
        if (state.framebuffer)
            state.api.deleteFramebuffers(1, &state.framebuffer);
        if (state.color)
            glDeleteTextures(1, &state.color);
        if (state.depth)
            state.api.deleteRenderbuffers(1, &state.depth);
    }
    layerFramebufferForget();
}

// Zeroes the names without GL calls, for when the context that owned them is already deleted.
void layerFramebufferForget()
{
    SFramebuffer &state = framebuffer();
    state.framebuffer = 0;
    state.color = 0;
    state.depth = 0;
    state.width = 0;
    state.height = 0;
}

void layerBlitFramebuffer(unsigned int target, int targetWidth, int targetHeight)
{
    SFramebuffer &state = framebuffer();
    if (!state.framebuffer)
        return;
    const SLetterbox box = letterboxRect(state.width, state.height, targetWidth, targetHeight);

    // Whatever the demo left set that a clear or a textured quad obeys is
    // lifted here and given back afterwards.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Only the draw binding moves to the target; the picture is taken from the colour texture.
    state.api.bindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // A software renderer clears a whole buffer far faster than the bars
    // alone under a scissor box; the picture then covers the middle.
    glDisable(GL_SCISSOR_TEST);
    // The bars need a clear only when the box leaves part of the target uncovered; otherwise the
    // quad covers it all.
    if (box.width < targetWidth || box.height < targetHeight)
        glClear(GL_COLOR_BUFFER_BIT);
    if (box.width > 0 && box.height > 0)
        drawPicture(state, box);
    // glPopAttrib does not restore framebuffer bindings, so the off-screen framebuffer is rebound
    // for both draw and read.
    state.api.bindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
    glPopAttrib();
}

// The hook reads first, at the framebuffer's own size, before the blit or swap can change what the
// buffers hold.
void layerPresent(SDL_Window *window, int clientWidth, int clientHeight)
{
    SFramebuffer &state = framebuffer();
    // The offscreen driver shows nothing, so only the hook needs the frame.
    const bool shown = !layerSettings().offscreenVideo;
    if (!state.framebuffer) {
        sendFrameToHook(clientWidth, clientHeight);
        if (shown)
            SDL_GL_SwapWindow(window);
        return;
    }
    sendFrameToHook(state.width, state.height);
    if (!shown)
        return;
    int targetWidth = 0;
    int targetHeight = 0;
    // The drawable can have more pixels than the client size, and the letterbox is fitted to those
    // pixels.
    SDL_GL_GetDrawableSize(window, &targetWidth, &targetHeight);
    layerBlitFramebuffer(0, targetWidth, targetHeight);
    // The window's buffer must be the draw target while it is swapped.
    state.api.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window);
    // This binds the off-screen framebuffer again so that the demo's next frame is drawn into it.
    state.api.bindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
}

void layerFilterNextFrame()
{
    const SLayerSettings &settings = layerSettings();
    // The caller runs this after layerCountFrame, so presentedFrames is the index of the frame
    // about to be drawn. Frame 0 is never asked about.
    const bool skip = settings.frameFilter && !settings.frameFilter(layer().session.presentedFrames);
    SFrameSkip &state = layer().session.frameSkip;
    // GL is touched only on a change. On a second skip in a row, saving again would overwrite the
    // demo's scissor state with the empty box.
    if (skip == state.skipping)
        return;
    if (skip) {
        state.scissorWas = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, state.boxWas);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
    } else {
        // This brings back the demo's scissor box and enable state saved when skipping began;
        // clearing the filter also ends up here.
        glScissor(state.boxWas[0], state.boxWas[1], state.boxWas[2], state.boxWas[3]);
        if (!state.scissorWas)
            glDisable(GL_SCISSOR_TEST);
    }
    state.skipping = skip;
}
