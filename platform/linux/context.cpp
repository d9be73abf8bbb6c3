// Device contexts, the pixel format and the one GL rendering context.
#include <cstdio>

#include "platform/linux/layer.h"

namespace {
SGLContext &glContext()
{
    return layer().session.context;
}

bool isOurs(HGLRC context)
{
    return context && reinterpret_cast<SDL_GLContext>(context) == glContext().sdl;
}

// The demo draws with OpenGL 1.1: texture objects, vertex arrays,
// glCopyTexImage2D.
const struct {
    int major;
    int minor;
} kNeededGL = {1, 1};

// A context too old for the demo is named as such: the demo's own message
// cannot tell it from a missing display. Leaves the context current.
bool tooOld(SDL_Window *window, SDL_GLContext created)
{
    if (SDL_GL_MakeCurrent(window, created) != 0)
        return false;  // then nothing can be asked of it; wglMakeCurrent tells
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
        (major > kNeededGL.major || (major == kNeededGL.major && minor >= kNeededGL.minor)))
        return false;
    std::fprintf(stderr,
                 "fjolbar: the OpenGL of %s is too old for the demo: version %s, not %d.%d or later\n",
                 layerDisplayName().c_str(), version ? version : "unknown", kNeededGL.major, kNeededGL.minor);
    std::fflush(stderr);
    return true;
}

// A driver whose newest GL is older than the one asked for makes no context
// at all: the oldest is asked for, only to learn whether that was why.
bool failedForAge(SDL_Window *window)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GLContext oldest = SDL_GL_CreateContext(window);
    layerSetGLAttributes();
    if (!oldest)
        return false;
    const bool old = tooOld(window, oldest);
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(oldest);
    return old;
}

void releaseCurrent()
{
    SGLContext &context = glContext();
    if (!context.currentOn)
        return;
    SDL_GL_MakeCurrent(nullptr, nullptr);
    context.currentOn = nullptr;
}
}  // namespace

void layerSetGLAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    // What the demo draws with, not SDL's default of 2.1: a GL between the
    // two runs it, and the driver still gives the newest it has.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kNeededGL.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kNeededGL.minor);
}

HDC GetDC(HWND window)
{
    return layerDcOf(window);
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor)
{
    const DWORD needed = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW;
    if (!layerWindowOfDc(dc) || !descriptor || (descriptor->dwFlags & needed) != needed)
        return 0;
    // One format: RGBA, double buffered, 16-bit depth.
    return 1;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor)
{
    SLayerWindow *window = layerFindWindow(layerWindowOfDc(dc));
    if (!window || format != 1 || !descriptor)
        return FALSE;
    if (window->pixelFormat != 0)
        return window->pixelFormat == format ? TRUE : FALSE;
    layerSetGLAttributes();
    window->pixelFormat = format;
    return TRUE;
}

HGLRC wglCreateContext(HDC dc)
{
    SLayerWindow *window = layerFindWindow(layerWindowOfDc(dc));
    SGLContext &context = glContext();
    if (!window || window->pixelFormat == 0 || context.sdl)
        return nullptr;
    SDL_GLContext created = SDL_GL_CreateContext(window->sdl);
    if (!created) {
        const std::string why = SDL_GetError();
        if (failedForAge(window->sdl))
            return nullptr;
        // Before the demo's own message, which cannot say why.
        std::fprintf(stderr, "fjolbar: cannot create an OpenGL context on %s: %s\n",
                     layerDisplayName().c_str(), why.c_str());
        std::fflush(stderr);
        return nullptr;
    }
    const bool old = tooOld(window->sdl, created);
    // SDL makes the new context current; WGL leaves that to wglMakeCurrent.
    SDL_GL_MakeCurrent(nullptr, nullptr);
    if (old) {
        SDL_GL_DeleteContext(created);
        return nullptr;
    }
    context.sdl = created;
    context.currentOn = nullptr;
    return reinterpret_cast<HGLRC>(created);
}

BOOL wglMakeCurrent(HDC dc, HGLRC handle)
{
    if (!handle) {
        releaseCurrent();
        return TRUE;
    }
    HWND windowHandle = layerWindowOfDc(dc);
    SLayerWindow *window = layerFindWindow(windowHandle);
    if (!window || window->pixelFormat == 0 || !isOurs(handle))
        return FALSE;
    SGLContext &context = glContext();
    if (SDL_GL_MakeCurrent(window->sdl, context.sdl) != 0)
        return FALSE;
    context.currentOn = windowHandle;
    // Without framebuffer objects the frame is drawn straight into the
    // window, unscaled; every GL the demo meets on Linux has them.
    if (window->fullscreen && !layerFramebufferActive() &&
        layerFramebufferCreate(window->clientWidth, window->clientHeight)) {
        // What a fresh context on a window of the mode's size starts with.
        glViewport(0, 0, window->clientWidth, window->clientHeight);
        glScissor(0, 0, window->clientWidth, window->clientHeight);
    }
    return TRUE;
}

BOOL wglDeleteContext(HGLRC handle)
{
    if (!isOurs(handle))
        return FALSE;
    SGLContext &context = glContext();
    if (context.currentOn) {
        layerFramebufferDestroy();
        releaseCurrent();
    }
    SDL_GL_DeleteContext(context.sdl);
    layerFramebufferForget();
    // The scissor state of a skipped frame went with the context.
    layer().session.frameSkip = SFrameSkip();
    context = SGLContext();
    return TRUE;
}

BOOL SwapBuffers(HDC dc)
{
    HWND windowHandle = layerWindowOfDc(dc);
    SLayerWindow *window = layerFindWindow(windowHandle);
    if (!window)
        return FALSE;
    if (layerWindowGone()) {
        layerCountFrame();  // the run ends at the next message
    } else if (glContext().currentOn == windowHandle) {
        layerPresent(window->sdl, window->clientWidth, window->clientHeight);
        layerFrameShown();
        layerCountFrame();
        layerFilterNextFrame();
    } else {
        SDL_GL_SwapWindow(window->sdl);
        layerFrameShown();
        layerCountFrame();
    }
    return TRUE;
}

void layerDetachContext(HWND window)
{
    SGLContext &context = glContext();
    if (context.currentOn != window)
        return;
    layerFramebufferDestroy();
    releaseCurrent();
}
