// The Win32 and WGL subset over the page: the canvas is the demo's one
// window, always 800 x 600 and scaled by the page with its shape kept; the
// display mode is the page's size; the context is WebGL's.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/gl_layer.h"
#include "platform/web/layer.h"
#include "scenes/staging.h"

namespace {
// Fixed non-null handles. The calls below compare against them, so there is only ever one window,
// one device context and one module.
HWND const kWindow = reinterpret_cast<HWND>(1);
HDC const kDeviceContext = reinterpret_cast<HDC>(2);
HINSTANCE const kModule = reinterpret_cast<HINSTANCE>(3);
}  // namespace

// Calls the page's hook when the page defines one; otherwise nothing happens.
EM_JS(void, webShowCanvas, (bool shown), {
    if (Module.showCanvas)
        Module.showCanvas(shown);
});
EM_JS(void, webHideCursor, (bool hidden), {
    var canvas = document.getElementById("canvas");
    if (canvas)
        canvas.style.cursor = hidden ? "none" : "";
});
// The "| 0" turns the page's size into a whole number.
EM_JS(int, webPageWidth, (), { return window.innerWidth | 0; });
EM_JS(int, webPageHeight, (), { return window.innerHeight | 0; });

HMODULE GetModuleHandleA(LPCSTR)
{
    return kModule;
}

HICON LoadIconA(HINSTANCE, LPCSTR)
{
    return reinterpret_cast<HICON>(4);
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR)
{
    return reinterpret_cast<HCURSOR>(5);
}

// Only one class at a time: a second registration fails until UnregisterClassA clears the name.
// The class procedure is kept for CreateWindowExA.
ATOM RegisterClassExA(const WNDCLASSEXA *windowClass)
{
    SWebLayer &web = layer();
    if (!windowClass || !windowClass->lpszClassName || !web.className.empty())
        return 0;
    web.className = windowClass->lpszClassName;
    web.classProcedure = windowClass->lpfnWndProc;
    return 1;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    SWebLayer &web = layer();
    if (!className || web.className != className)
        return FALSE;
    web.className.clear();
    web.classProcedure = nullptr;
    return TRUE;
}

// The mode reported is the page's inner size, so the demo sees the browser window as the screen.
BOOL EnumDisplaySettingsA(LPCSTR, DWORD, DEVMODEA *mode)
{
    if (!mode)
        return FALSE;
    mode->dmBitsPerPel = 32;
    mode->dmPelsWidth = static_cast<DWORD>(webPageWidth());
    mode->dmPelsHeight = static_cast<DWORD>(webPageHeight());
    mode->dmDisplayFrequency = 60;
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return TRUE;
}

// The page shows the 800 x 600 canvas at its own size: nothing to change.
LONG ChangeDisplaySettingsA(DEVMODEA *, DWORD)
{
    return DISP_CHANGE_SUCCESSFUL;
}

// Counts like Win32: the cursor is hidden while the count is below zero. ShowCursor(FALSE) taking
// it from 0 to -1 hides it, and a later ShowCursor(TRUE) shows it again.
int ShowCursor(BOOL show)
{
    SWebLayer &web = layer();
    web.cursorCounter += show ? 1 : -1;
    webHideCursor(web.cursorCounter < 0);
    return web.cursorCounter;
}

// The canvas has no frame, so the rectangle needs no change.
BOOL AdjustWindowRect(RECT *rect, DWORD, BOOL)
{
    return rect ? TRUE : FALSE;
}

// Only the registered class is accepted, and a second window fails until DestroyWindow clears the
// handle. The procedure is copied from the class at this point.
HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE,
                     LPVOID)
{
    SWebLayer &web = layer();
    if (!className || web.className != className || web.window.handle)
        return nullptr;
    web.window.handle = kWindow;
    web.window.procedure = web.classProcedure;
    web.window.destroyed = false;
    return kWindow;
}

// WM_SIZE goes to the procedure at once, not through the queue, and always carries 800 x 600
// (width low, height high), whatever the page's size.
BOOL ShowWindow(HWND window, int)
{
    SWebLayer &web = layer();
    if (window != kWindow || web.window.destroyed)
        return FALSE;
    webShowCanvas(true);
    web.window.procedure(window, WM_SIZE, 0, MAKELPARAM(kFrameWidth, kFrameHeight));
    return TRUE;
}

BOOL UpdateWindow(HWND window)
{
    return window == kWindow ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND window)
{
    return window == kWindow ? TRUE : FALSE;
}

HWND SetFocus(HWND window)
{
    return window;
}

// destroyed is set before WM_DESTROY, so the key and full-screen listeners stop posting and a
// nested DestroyWindow fails. The queue is cleared afterwards, which drops anything posted during
// WM_DESTROY. PostQuitMessage sets a flag rather than queueing, so its quit survives.
BOOL DestroyWindow(HWND window)
{
    SWebLayer &web = layer();
    if (window != kWindow || !web.window.handle || web.window.destroyed)
        return FALSE;
    web.window.destroyed = true;
    web.window.procedure(window, WM_DESTROY, 0, 0);
    web.queue.clear();
    web.window.handle = nullptr;
    webShowCanvas(false);
    return TRUE;
}

// Only WM_CLOSE does anything: it destroys the window, as Win32's default handling does.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

HDC GetDC(HWND window)
{
    return window == kWindow ? kDeviceContext : nullptr;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor)
{
    // There is one pixel format, numbered 1, which SetPixelFormat alone accepts.
    return dc == kDeviceContext && descriptor ? 1 : 0;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *)
{
    return dc == kDeviceContext && format == 1 ? TRUE : FALSE;
}

// WebGL 2 where the browser has it (whole-number indices, textures of any
// size), else WebGL 1 with its index extension; null without WebGL.
HGLRC wglCreateContext(HDC dc)
{
    SWebLayer &web = layer();
    // Only one context can exist, since it is never released.
    if (dc != kDeviceContext || web.context)
        return nullptr;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    attributes.majorVersion = 2;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    // A WebGL 2 failure retries the same attributes as WebGL 1.
    if (context <= 0) {
        attributes.majorVersion = 1;
        context = emscripten_webgl_create_context("#canvas", &attributes);
        if (context > 0)
            emscripten_webgl_enable_extension(context, "OES_element_index_uint");
    }
    if (context <= 0)
        return nullptr;
    web.context = static_cast<int>(context);
    // The handle is the Emscripten context id. wglMakeCurrent and wglDeleteContext compare it back
    // against web.context.
    return reinterpret_cast<HGLRC>(static_cast<intptr_t>(context));
}

BOOL wglMakeCurrent(HDC dc, HGLRC context)
{
    SWebLayer &web = layer();
    // A null context only clears the flag, and the WebGL context itself stays current. SwapBuffers
    // then refuses to present.
    if (!context) {
        web.contextCurrent = false;
        return TRUE;
    }
    if (dc != kDeviceContext || reinterpret_cast<intptr_t>(context) != web.context)
        return FALSE;
    if (emscripten_webgl_make_context_current(web.context) != EMSCRIPTEN_RESULT_SUCCESS)
        return FALSE;
    // glLayerStart runs only when the context was not already current. If it fails, contextCurrent
    // stays false.
    if (!web.contextCurrent && !glLayerStart())
        return FALSE;
    web.contextCurrent = true;
    return TRUE;
}

// The context stays with the canvas (WebGL cannot give it back); the demo
// deletes it only as it ends.
BOOL wglDeleteContext(HGLRC context)
{
    return context && reinterpret_cast<intptr_t>(context) == layer().context ? TRUE : FALSE;
}

BOOL SwapBuffers(HDC dc)
{
    if (dc != kDeviceContext || !layer().contextCurrent)
        return FALSE;
    // Returns only once the browser wants the next frame, or has had its turn.
    layerPresent();
    return TRUE;
}
