// The platform tests' window: made through the layer as the demo makes its own,
// recording every message it gets.
#include "tests/support/test_window.h"

const char *const kTestClass = "layertestclass";

namespace {
// Shared by every window of kTestClass. The constructor clears it, and takeMessages empties it.
std::vector<SRecordedMessage> g_received;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Each message is recorded first and then left to DefWindowProcA, so windows behave as they
    // would unrecorded.
    g_received.push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// clang-format off
const PIXELFORMATDESCRIPTOR kFormat = {
    40, 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 16,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};
// clang-format on
}  // namespace

CTestWindow::CTestWindow(bool fullscreen)
{
    // Chooses the offscreen driver before any mode switch or window creation goes through the
    // layer.
    hostUseOffscreenVideo(true);
    g_received.clear();
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = recordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kTestClass;
    RegisterClassExA(&windowClass);
    DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    if (fullscreen) {
        DEVMODEA mode = {};
        mode.dmSize = sizeof(mode);
        // On any failure the constructor returns with hwnd still null, which makeContext then
        // passes to GetDC.
        if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode))
            return;
        mode.dmPelsWidth = 800;
        mode.dmPelsHeight = 600;
        // Only width and height take new values. The bit depth is the current mode's, read by
        // EnumDisplaySettingsA.
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
        if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
            return;
        style = WS_POPUP;
    }
    hwnd = CreateWindowExA(0, kTestClass, "layer test", style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 800,
                           600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

CTestWindow::~CTestWindow()
{
    hostReset();
}

bool CTestWindow::makeContext()
{
    // hdc stays held for the context. The pixel format must be set before wglCreateContext, or no
    // context is made.
    hdc = GetDC(hwnd);
    int format = ChoosePixelFormat(hdc, &kFormat);
    if (!format || !SetPixelFormat(hdc, format, &kFormat))
        return false;
    hrc = wglCreateContext(hdc);
    return hrc && wglMakeCurrent(hdc, hrc);
}

std::vector<SRecordedMessage> CTestWindow::takeMessages()
{
    std::vector<SRecordedMessage> taken;
    // Swapping leaves g_received empty, so the next call returns only messages received after this
    // one.
    taken.swap(g_received);
    return taken;
}
