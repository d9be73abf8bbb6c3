// Device contexts, the pixel format and the one GL rendering context.
#include <cstdio>

#include "platform/layer.h"

namespace {
SGLContext &glContext()
{
    return layer().session.context;
}

bool isOurs(HGLRC context)
{
    return context && reinterpret_cast<SDL_GLContext>(context) == glContext().sdl;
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
        // Before the demo's own message, which cannot say why.
        std::fprintf(stderr, "fjolbar: cannot create an OpenGL context on %s: %s\n",
                     layerDisplayName().c_str(), SDL_GetError());
        std::fflush(stderr);
        return nullptr;
    }
    // SDL makes the new context current; WGL leaves that to wglMakeCurrent.
    SDL_GL_MakeCurrent(nullptr, nullptr);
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
        layerCountFrame();
        layerFilterNextFrame();
    } else {
        SDL_GL_SwapWindow(window->sdl);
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
