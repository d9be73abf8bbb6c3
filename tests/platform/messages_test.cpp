// Windows, classes and the message queue, driven over the offscreen driver.
#include <csignal>

#include <gtest/gtest.h>

#include "platform/linux/layer.h"
#include "tests/support/test_window.h"

namespace {
// Takes every queued message with PM_REMOVE until PeekMessageA reports none, in queue order. Tests
// call it first so that their assertions count only the messages they caused.
std::vector<MSG> drain()
{
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        taken.push_back(msg);
    return taken;
}

// Only the event type and keycode are set. The layer turns the event into WM_KEYDOWN when the
// queue is next peeked.
void pushKey(SDL_Keycode key)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

void pushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    // Uses the id of the layer's own SDL window so that the event is matched to the test window.
    event.window.windowID = SDL_GetWindowID(layerWindow().sdl);
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    SDL_PushEvent(&event);
}

TEST(Messages, EmptyQueueGivesNothing)
{
    hostReset();
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Messages, CreatingAndShowingSendSizeSynchronously)
{
    CTestWindow window;
    ASSERT_NE(window.hwnd, nullptr);
    // The WM_SIZE was sent straight to the procedure during creation: nothing has been peeked or
    // dispatched, yet it is already recorded.
    std::vector<SRecordedMessage> created = window.takeMessages();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].window, window.hwnd);
    EXPECT_EQ(created[0].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(LOWORD(created[0].lParam), 800);
    EXPECT_EQ(HIWORD(created[0].lParam), 600);

    ShowWindow(window.hwnd, SW_SHOWNORMAL);
    std::vector<SRecordedMessage> shown = window.takeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(shown[0].lParam, MAKELPARAM(800, 600));
}

TEST(Messages, KeysComeOutInOrderAndQuitOnlyOnceTheQueueIsEmpty)
{
    CTestWindow window;
    drain();
    // The quit is posted before the keys, yet it must come out after them.
    PostQuitMessage(7);
    pushKey(SDLK_ESCAPE);
    pushKey(SDLK_a);
    pushKey(SDLK_F1);

    std::vector<MSG> taken = drain();
    ASSERT_EQ(taken.size(), 4u);
    // Escape must arrive as virtual key 27, and SDLK_a as the uppercase 'A'.
    const WPARAM expectedKeys[] = {27, 'A'};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(taken[i].message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(taken[i].wParam, expectedKeys[i]);
        EXPECT_EQ(taken[i].hwnd, window.hwnd);
    }
    EXPECT_EQ(taken[2].message, static_cast<UINT>(WM_KEYDOWN));
    // F1 is only required to map to some key other than Escape.
    EXPECT_NE(taken[2].wParam, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(taken[3].message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(taken[3].wParam, 7u);
}

TEST(Messages, DispatchHandsTheMessageToTheClassProcedure)
{
    CTestWindow window;
    drain();
    // Clears the creation WM_SIZE so that only the dispatched key is recorded.
    window.takeMessages();
    pushKey(SDLK_ESCAPE);
    MSG msg;
    // Peeking alone reaches no procedure; only DispatchMessageA below hands the message over.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    std::vector<SRecordedMessage> got = window.takeMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
}

TEST(Messages, DestroySendsDestroyInsideTheCallAndOnlyOnce)
{
    CTestWindow window;
    window.takeMessages();
    EXPECT_TRUE(DestroyWindow(window.hwnd));
    std::vector<SRecordedMessage> got = window.takeMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(got[0].window, window.hwnd);

    // A second destroy fails, sends nothing, and leaves the handle without a DC.
    EXPECT_FALSE(DestroyWindow(window.hwnd));
    EXPECT_TRUE(window.takeMessages().empty());
    EXPECT_EQ(GetDC(window.hwnd), nullptr);
}

// The window manager's close, SIGINT and SIGTERM all reach SDL as its quit
// event; each must close the window the way the close button does.
TEST(Messages, QuitEventAndSignalsBecomeCloseWhichDestroysTheWindow)
{
    // 0 stands for pushing SDL's quit event directly instead of raising a signal.
    const int signals[] = {0, SIGINT, SIGTERM};
    for (int signal : signals) {
        SCOPED_TRACE(signal);
        CTestWindow window;
        drain();
        window.takeMessages();
        if (signal == 0) {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        } else {
            // std::raise runs the handler before it returns, so the quit is already queued when
            // the peek below runs.
            std::raise(signal);
        }
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
        EXPECT_EQ(msg.wParam, 0u);
        // The procedure records WM_CLOSE and then WM_DESTROY from this single dispatch, so the
        // close alone destroyed the window; the failing DestroyWindow below confirms that it is
        // gone.
        DispatchMessageA(&msg);
        std::vector<SRecordedMessage> got = window.takeMessages();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, static_cast<UINT>(WM_CLOSE));
        EXPECT_EQ(got[1].message, static_cast<UINT>(WM_DESTROY));
        EXPECT_FALSE(DestroyWindow(window.hwnd));
    }
}

TEST(Messages, WindowCloseEventBecomesClose)
{
    CTestWindow window;
    drain();
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    std::vector<MSG> taken = drain();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_CLOSE));
}

TEST(Messages, VirtualModeKeepsItsSizeWhenTheWindowIsResized)
{
    // The default test window is in virtual mode, so its picture stays 800x600 and a resize must
    // post no WM_SIZE.
    CTestWindow window;
    drain();
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720);
    EXPECT_TRUE(drain().empty());
}

TEST(Messages, WindowedResizeAndMinimiseReportTheNewClientSize)
{
    // false asks for an ordinary window, whose client size follows the SDL window.
    CTestWindow window(false);
    ASSERT_NE(window.hwnd, nullptr);
    drain();
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    std::vector<MSG> taken = drain();
    // Minimising reports 0x0, and restoring reports the last size, 640x480, again.
    const LPARAM expected[] = {MAKELPARAM(640, 480), MAKELPARAM(0, 0), MAKELPARAM(640, 480)};
    ASSERT_EQ(taken.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(taken[i].message, static_cast<UINT>(WM_SIZE));
        EXPECT_EQ(taken[i].lParam, expected[i]);
    }
}

TEST(Windows, ClassesAreFoundByNameAndRegisteredOnce)
{
    CTestWindow window;
    WNDCLASSEXA again = {};
    again.cbSize = sizeof(again);
    again.lpfnWndProc = DefWindowProcA;
    // RegisterClassExA must match class names by their text, not by pointer, or this duplicate
    // would be accepted.
    std::string sameName = kTestClass;  // a different pointer to the same name
    again.lpszClassName = sameName.c_str();
    EXPECT_EQ(RegisterClassExA(&again), 0);

    EXPECT_EQ(
        CreateWindowExA(0, "nosuchclass", "x", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    // A class cannot be unregistered while one of its windows exists; once it is unregistered,
    // creating from it fails.
    EXPECT_FALSE(UnregisterClassA(kTestClass, nullptr));  // its window still exists
    DestroyWindow(window.hwnd);
    EXPECT_TRUE(UnregisterClassA(kTestClass, nullptr));
    EXPECT_EQ(
        CreateWindowExA(0, kTestClass, "x", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

TEST(Windows, EachWindowGetsANewHandle)
{
    HWND first;
    {
        CTestWindow window;
        first = window.hwnd;
        ASSERT_NE(first, nullptr);
    }
    CTestWindow window;
    ASSERT_NE(window.hwnd, nullptr);
    // A destroyed window's handle is not reused, and the stale handle is rejected.
    EXPECT_NE(window.hwnd, first);
    EXPECT_FALSE(DestroyWindow(first));
}

TEST(Display, DesktopModeIsReportedAndTheFullScreenModeIsVirtual)
{
    hostReset();
    // The offscreen driver must still report a usable desktop mode, in 16 or 32 bits.
    hostUseOffscreenVideo(true);
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_GT(mode.dmPelsWidth, 0u);
    EXPECT_GT(mode.dmPelsHeight, 0u);
    EXPECT_TRUE(mode.dmBitsPerPel == 16 || mode.dmBitsPerPel == 32);
    mode.dmPelsWidth = 800;
    mode.dmPelsHeight = 600;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    // Full screen only records 800x600 in the session's display; the real mode is not changed.
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(layer().session.display.width, 800);
    EXPECT_EQ(layer().session.display.height, 600);
    // Resets so that later tests do not inherit the changed display.
    hostReset();
}

TEST(Display, FallbackDriverIsNoDisplayUnlessTheHostAskedForIt)
{
    hostReset();
    // Without offscreen video requested, SDL's own fallback to offscreen must count as no display:
    // enumeration fails and "no display" is written to stderr.
    hostUseOffscreenVideo(false);
    const char *display = getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // SDL then falls back to its offscreen driver by itself.
    DEVMODEA mode = {};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    // Asking for offscreen video explicitly makes the same call succeed.
    hostUseOffscreenVideo(true);
    EXPECT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
}
}  // namespace
