// The off-screen framebuffer behind the virtual full-screen mode, and the
// presentation of each frame: swap hook, letterboxed blit, buffer swap.
#include <cstdlib>
#include <vector>

#include "platform/layer.h"
#include "platform/letterbox.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {
// Framebuffer-object entry points, all loaded with one name suffix: either the core names or the
// EXT ones.
struct SFramebufferApi {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

// framebuffer, color and depth are GL names, with zero meaning none. width and height are the
// render size fixed at creation; the blit scales from it.
struct SFramebuffer {
    SFramebufferApi api;
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

SFramebuffer &framebuffer()
{
    // Allocated once and never freed, so it is still there during static destruction.
    static SFramebuffer *state = new SFramebuffer;
    return *state;
}

template <typename T>
bool load(T &entry, const char *name)
{
    entry = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    return entry != nullptr;
}

bool loadApi(SFramebufferApi &api, const char *suffix)
{
    // The && chain stops at the first missing name, leaving the later pointers as they were, and
    // reports false.
    const std::string s = suffix;
    return load(api.genFramebuffers, ("glGenFramebuffers" + s).c_str()) &&
           load(api.deleteFramebuffers, ("glDeleteFramebuffers" + s).c_str()) &&
           load(api.bindFramebuffer, ("glBindFramebuffer" + s).c_str()) &&
           load(api.framebufferRenderbuffer, ("glFramebufferRenderbuffer" + s).c_str()) &&
           load(api.checkFramebufferStatus, ("glCheckFramebufferStatus" + s).c_str()) &&
           load(api.genRenderbuffers, ("glGenRenderbuffers" + s).c_str()) &&
           load(api.deleteRenderbuffers, ("glDeleteRenderbuffers" + s).c_str()) &&
           load(api.bindRenderbuffer, ("glBindRenderbuffer" + s).c_str()) &&
           load(api.renderbufferStorage, ("glRenderbufferStorage" + s).c_str()) &&
           load(api.blitFramebuffer, ("glBlitFramebuffer" + s).c_str());
}

// Entry points can be returned for functions the context lacks, so the
// version and extensions decide, not the pointers.
bool loadApiForCurrentContext(SFramebufferApi &api)
{
    // glGetString answers only with a context current; null ends the attempt.
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    if (!version)
        return false;
    // atoi reads the leading major number, so "4.6.0" gives 4 and selects the core names.
    if (std::atoi(version) >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
        return loadApi(api, "");
    // The EXT path also needs the blit extension, because presentation copies the frame with
    // blitFramebuffer.
    if (SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object") &&
        SDL_GL_ExtensionSupported("GL_EXT_framebuffer_blit"))
        return loadApi(api, "EXT");
    return false;
}

// The frame being drawn was not wanted by the host, and the scissor state
// the empty box replaced.
struct SFrameSkip {
    // True while the empty scissor box is in place; scissorWas and boxWas hold what it replaced.
    bool skipping = false;
    GLboolean scissorWas = GL_FALSE;
    GLint boxWas[4] = {0, 0, 0, 0};
};

SFrameSkip &frameSkip()
{
    static SFrameSkip *state = new SFrameSkip;
    return *state;
}

void sendFrameToHook(int width, int height)
{
    const HostSwapHook &hook = layerSettings().swapHook;
    // A skipped frame, an empty size or no hook sends nothing.
    if (!hook || width <= 0 || height <= 0 || frameSkip().skipping)
        return;
    // Kept from frame to frame: a frame is 2 MB.
    static std::vector<unsigned char> *pixels = new std::vector<unsigned char>;
    // Four bytes per pixel, so 800 by 600 needs 1920000 bytes.
    pixels->resize(static_cast<size_t>(width) * height * 4);
    // The pack state is saved and set to tightly packed rows, so each row is exactly width * 4
    // bytes; the demo's own pack state comes back at the pop.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    // Reads from whatever read framebuffer is bound: the off-screen one when it is active, else
    // the window's buffer. Rows arrive bottom row first.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels->data());
    glPopClientAttrib();
    hook(pixels->data(), width, height);
}

}  // namespace

bool layerFramebufferCreate(int width, int height)
{
    SFramebuffer &state = framebuffer();
    // An existing framebuffer is kept as it is, whatever size is asked for.
    if (state.framebuffer)
        return true;
    if (width <= 0 || height <= 0 || !loadApiForCurrentContext(state.api))
        return false;
    SFramebufferApi &api = state.api;
    GLint previousRenderbuffer = 0;
    // The demo's renderbuffer binding is restored once both renderbuffers have storage.
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    api.genRenderbuffers(1, &state.color);
    api.bindRenderbuffer(GL_RENDERBUFFER, state.color);
    api.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    api.genRenderbuffers(1, &state.depth);
    api.bindRenderbuffer(GL_RENDERBUFFER, state.depth);
    api.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    api.bindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    api.genFramebuffers(1, &state.framebuffer);
    // Left bound, so all the demo's later drawing goes into the off-screen buffer.
    api.bindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
    api.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, state.color);
    api.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, state.depth);
    if (api.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Destroying also binds framebuffer 0 again and zeroes the names.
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

// Needs the context to be current; after the context is gone only layerFramebufferForget applies.
void layerFramebufferDestroy()
{
    SFramebuffer &state = framebuffer();
    if (state.framebuffer || state.color || state.depth) {
        // The window's buffer becomes the target before the names are deleted.
        state.api.bindFramebuffer(GL_FRAMEBUFFER, 0);
        if (state.framebuffer)
            state.api.deleteFramebuffers(1, &state.framebuffer);
        if (state.color)
            state.api.deleteRenderbuffers(1, &state.color);
        if (state.depth)
            state.api.deleteRenderbuffers(1, &state.depth);
    }
    layerFramebufferForget();
}

// Only zeroes the bookkeeping without any GL call, for when the objects went with their context.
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

    // The clear and the blit obey the scissor test and the colour mask: lift
    // both for them, and give the demo its state back afterwards.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean colorMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    GLfloat clearColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);

    // With the scissor test off and every channel writable, the clear blackens the whole target,
    // bars included.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    state.api.bindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    state.api.bindFramebuffer(GL_READ_FRAMEBUFFER, state.framebuffer);
    glClear(GL_COLOR_BUFFER_BIT);
    // An empty box leaves just the black clear.
    if (box.width > 0 && box.height > 0)
        state.api.blitFramebuffer(0, 0, state.width, state.height, box.x, box.y,
                                  box.x + box.width, box.y + box.height, GL_COLOR_BUFFER_BIT,
                                  GL_LINEAR);
    // GL_FRAMEBUFFER rebinds both draw and read to the off-screen buffer, so the demo keeps
    // drawing there.
    state.api.bindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);

    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
}

void layerPresent(SDL_Window *window, int clientWidth, int clientHeight)
{
    SFramebuffer &state = framebuffer();
    // The offscreen driver shows nothing, so only the hook needs the frame.
    const bool shown = !layerSettings().offscreenVideo;
    // Without the off-screen buffer the frame is read from the window at client size.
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
    // The drawable size is what the blit letterboxes into, and can differ from the client size.
    SDL_GL_GetDrawableSize(window, &targetWidth, &targetHeight);
    layerBlitFramebuffer(0, targetWidth, targetHeight);
    // The window's buffer must be the draw target while it is swapped.
    state.api.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(window);
    // Rebinding after the swap lets the next frame go off-screen again.
    state.api.bindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
}

void layerFilterNextFrame()
{
    const SLayerSettings &settings = layerSettings();
    // With no filter every frame is drawn; a filter returning false skips the coming frame.
    const bool skip = settings.frameFilter && !settings.frameFilter(settings.presentedFrames);
    SFrameSkip &state = frameSkip();
    // Only changes of state touch GL, so a run of skipped frames keeps the scissor state saved at
    // its first frame.
    if (skip == state.skipping)
        return;
    if (skip) {
        state.scissorWas = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, state.boxWas);
        glEnable(GL_SCISSOR_TEST);
        // A zero-size box makes the scissor test discard every fragment of the frame.
        glScissor(0, 0, 0, 0);
    } else {
        glScissor(state.boxWas[0], state.boxWas[1], state.boxWas[2], state.boxWas[3]);
        if (!state.scissorWas)
            glDisable(GL_SCISSOR_TEST);
    }
    state.skipping = skip;
}

// Resets the bookkeeping without touching GL, for when the context and its scissor state are gone.
void layerResetFrameFilter()
{
    frameSkip() = SFrameSkip();
}
