// The demo window: class, full-screen mode, pixel format, context, fixed GL state.
#include "window/glwindow.h"

#include "app/messageboxes.h"

namespace {
// The same class name is used to register, to create the window and to unregister in killWindow.
const char *const kClassName = "openglclass";
const char *const kTitle = "2468 fjolbar";

// clang-format off
const PIXELFORMATDESCRIPTOR kPixelFormat = {
    40,  // nSize
    1,   // nVersion
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    16,                    // cColorBits
    0, 0, 0, 0, 0, 0,      // red, green, blue bits and shifts
    0, 0,                  // alpha
    0, 0, 0, 0, 0,         // accumulation
    16,                    // cDepthBits
    0,                     // cStencilBits
    0,                     // cAuxBuffers
    PFD_MAIN_PLANE,
    0,                     // bReserved
    0, 0, 0                // layer, visible and damage masks
};
// clang-format on

// The context half of initWindow; its failures are captioned "initGL()".
bool initGL(CGLWindow &window)
{
    // Fills the window's hDC and hRC in order: device context, pixel format, GL context, then
    // makes that context current; each failure shows its own message box.
    window.hDC = GetDC(window.hWnd);
    int format = ChoosePixelFormat(window.hDC, &kPixelFormat);
    if (format == 0) {
        showMessageBox(window.hWnd, EMessageBox::NoPixelFormat);
        return false;
    }
    // A window's pixel format can be set only once, so this runs once per window.
    if (!SetPixelFormat(window.hDC, format, &kPixelFormat)) {
        showMessageBox(window.hWnd, EMessageBox::PixelFormatNotSet);
        return false;
    }
    window.hRC = wglCreateContext(window.hDC);
    if (!window.hRC) {
        showMessageBox(window.hWnd, EMessageBox::NoContext);
        return false;
    }
    if (!wglMakeCurrent(window.hDC, window.hRC)) {
        showMessageBox(window.hWnd, EMessageBox::ContextNotSelected);
        return false;
    }
    return true;
}
}  // namespace

// windowProc checks this for null, so size messages that arrive while it is unset are only passed
// to the default handler.
CGLWindow *g_window = nullptr;

CGLWindow::CGLWindow() : hWnd(nullptr), windowClass(), hRC(nullptr), hDC(nullptr), width(0), height(0)
{
}

// Registers the class, switches the display if needed, creates the window, then makes the GL
// context; resize comes last because it issues GL calls and needs that context.
bool CGLWindow::initWindow(int w, int h, bool fullscreen, HINSTANCE instance)
{
    width = w;
    height = h;

    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kClassName;
    windowClass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    // A failed registration returns false without a message box.
    if (!RegisterClassExA(&windowClass))
        return false;

    DWORD style;
    if (fullscreen) {
        DEVMODEA mode = {};
        mode.dmSize = sizeof(mode);
        // Starts from the current mode so the fields not flagged below keep their values; the
        // flags include the current bit depth.
        if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
            showMessageBox(nullptr, EMessageBox::NoDisplaySettings);
            return false;
        }
        mode.dmPelsWidth = width;
        mode.dmPelsHeight = height;
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
            showMessageBox(nullptr, EMessageBox::NoFullscreen);
            return false;
        }
        // The cursor is hidden only in full-screen mode.
        ShowCursor(FALSE);
        style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    } else {
        style = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE;
    }

    RECT rect = {0, 0, width, height};
    // Grows the rectangle by the frame of `style`, so the client area, not the whole window, is
    // width by height.
    AdjustWindowRect(&rect, style, FALSE);
    hWnd = CreateWindowExA(0, kClassName, kTitle, style, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                           nullptr, nullptr, instance, nullptr);
    if (!hWnd)
        return false;

    if (!initGL(*this))
        return false;

    ShowWindow(hWnd, SW_SHOWNORMAL);
    UpdateWindow(hWnd);
    SetForegroundWindow(hWnd);
    SetFocus(hWnd);
    resize(width, height);
    return true;
}

bool CGLWindow::setupGL()
{
    // Fixed state for every frame; GL_NORMALIZE rescales normals after any modelview scaling so
    // lighting stays correct.
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    // Only the sphere-map mode is chosen here; texture coordinate generation itself is switched on
    // through GL_TEXTURE_GEN_S and GL_TEXTURE_GEN_T.
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    return true;
}

void CGLWindow::resize(int w, int h)
{
    // A minimised window reports 0, and clamping to 1 keeps the aspect ratio finite.
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    width = w;
    height = h;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Replaced after the first frame; only the near plane is ours to pick.
    gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CGLWindow::killWindow()
{
    // The context is released before it is deleted, and the class is unregistered only after its
    // window is destroyed.
    wglMakeCurrent(hDC, nullptr);
    wglDeleteContext(hRC);
    DestroyWindow(hWnd);
    UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (g_window)
            g_window->resize(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_KEYDOWN:
    // Escape posts the quit message; WM_CLOSE also reaches DefWindowProcA, which destroys the
    // window and so leads to WM_DESTROY.
    case WM_CLOSE:
        if (wParam == VK_ESCAPE)
            PostQuitMessage(0);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
