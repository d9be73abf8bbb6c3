// State shared by the platform layer's own files: one record, built on first
// use and never destroyed, because the demo's static objects call into the
// layer before main and again from their destructors at exit.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/host.h"
#include "platform/linux/win32.h"
#include "platform/playout.h"

#include <GL/gl.h>
#include <GL/glext.h>

// What a host chose through host.h; hostReset keeps these.
struct SLayerSettings {
    bool virtualClock = false;
    SFrameRate frameRate = {60, 1};
    bool offscreenVideo = false;
    bool stderrBoxes = false;
    bool hostSignals = false;
    HostSwapHook swapHook;
    HostFrameFilter frameFilter;
    HostMessageBoxSink boxSink;
    bool soundOutput = true;
};

// The one window the layer keeps, with its class and GL attachments.
struct SLayerWindow {
    HWND handle = nullptr;
    SDL_Window *sdl = nullptr;
    WNDPROC proc = nullptr;
    std::string className;
    bool fullscreen = false;  // created over the virtual display mode
    int clientWidth = 0;
    int clientHeight = 0;
    int pixelFormat = 0;
};
// The live window for a handle, or null when it is not (or no longer) ours.
SLayerWindow *layerFindWindow(HWND handle);
HDC layerDcOf(HWND handle);
HWND layerWindowOfDc(HDC dc);

// Starts SDL's video subsystem with the driver the host asked for. False when
// there is no real display (the offscreen and dummy drivers do not count as
// one unless the host chose offscreen).
bool layerVideoReady();
// True when the environment names a desktop at all (X11 or Wayland).
bool layerDesktopNamed();
// "the X display ':0'", for messages.
std::string layerDisplayName();
// Called with every window made: an X error about it, once something outside
// destroyed it, is taken as the window being closed (layerTakeWindowLost)
// instead of ending the program.
void layerWatchWindow(SDL_Window *window);
// True once after the watched window was found destroyed from outside.
bool layerTakeWindowLost();
// True when the watched window was destroyed from outside: nothing may be
// drawn on it any more.
bool layerWindowGone();
// True when a dialog can be shown at all.
bool layerDialogPossible();

// The virtual full-screen mode requested through ChangeDisplaySettingsA;
// width 0 when none is active.
struct SLayerDisplay {
    int width = 0;
    int height = 0;
};

struct SWindowClass {
    WNDPROC proc;
    ATOM atom;
};

// The thread's message queue: posted messages and the quit flag.
struct SMessageQueue {
    std::deque<MSG> posted;
    bool quitPending = false;
    int quitCode = 0;
    // The client size last reported with WM_SIZE, so that only real changes
    // are reported again.
    int reportedWidth = -1;
    int reportedHeight = -1;
};

// The one GL rendering context.
struct SGLContext {
    SDL_GLContext sdl = nullptr;
    HWND currentOn = nullptr;  // window it is current on, or null
};

// Framebuffer-object entry points of the current context.
struct SFramebufferApi {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
};

// The off-screen framebuffer behind the virtual full-screen mode.
struct SFramebuffer {
    SFramebufferApi api;
    GLuint framebuffer = 0;
    GLuint color = 0;  // a texture, so that showing the frame can draw it scaled
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> readBack;  // the frame for the swap hook
};

// The frame being drawn was not wanted by the host's frame filter, and the
// scissor state the empty box replaced.
struct SFrameSkip {
    bool skipping = false;
    GLboolean scissorWas = GL_FALSE;
    GLint boxWas[4] = {0, 0, 0, 0};
};

// What hostReset drops: the window and everything made for it.
struct SLayerSession {
    std::map<std::string, SWindowClass> classes;
    SLayerWindow window;
    HWND focused = nullptr;
    SLayerDisplay display;
    SMessageQueue queue;
    SGLContext context;
    SFramebuffer framebuffer;
    SFrameSkip frameSkip;
    int64_t presentedFrames = 0;  // the frame index the clock and the filter go by
    // Where the virtual clock stood when its rate last changed.
    int64_t clockBase = 0;  // nanoseconds
    int64_t clockBaseFrame = 0;
};

// Everything the layer keeps.
struct SLayer {
    SLayerSettings settings;  // the host's choices: a reset keeps them
    // Handles and atoms count on across resets, so a stale one never matches.
    uintptr_t lastSerial = 0;
    ATOM nextAtom = 0xC000;
    int cursorCounter = 0;  // Win32 keeps one per thread, whatever the windows
    // How long the demo's frames take to be shown, which the sound waits for.
    CFrameLatency frameLatency{1000000000};
    SLayerSession session;
};
SLayer &layer();

// Shorthands for the parts every file reaches for.
inline SLayerSettings &layerSettings()
{
    return layer().settings;
}
inline SLayerWindow &layerWindow()
{
    return layer().session.window;
}

// Messages sent synchronously to the window's procedure.
LRESULT layerSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posted to the thread's queue.
void layerPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Takes SDL's waiting events into the queue, as PeekMessageA would; true
// when the user asked the demo to end (Escape, a close, SIGINT or SIGTERM).
// For the layer's own waits, which must not outlast that.
bool layerStopAsked();
// Drops what is still posted to a window that is gone, as Win32 does: a
// second close from the window manager must not reach a dead window.
void layerDiscardPosted(HWND window);

// The off-screen framebuffer behind the virtual full-screen mode, in the
// current context. Create binds it as draw and read framebuffer; false when
// the context has no framebuffer objects.
bool layerFramebufferCreate(int width, int height);
bool layerFramebufferActive();
void layerFramebufferDestroy();
// Draws the off-screen frame into the target framebuffer, scaled and
// letterboxed to targetWidth x targetHeight between black bars.
void layerBlitFramebuffer(unsigned int target, int targetWidth, int targetHeight);
// The context holding the framebuffer was deleted with it.
void layerFramebufferForget();
// Hands the frame to the swap hook, then shows it on the window: scaled and
// letterboxed from the framebuffer, or as drawn when there is none; nothing
// is shown on the offscreen driver. Leaves the demo's GL state as it found it.
void layerPresent(SDL_Window *window, int clientWidth, int clientHeight);

// The one pixel format (RGBA, double buffer, 16-bit depth) and the
// compatibility profile, for the next window and context SDL makes.
void layerSetGLAttributes();

// Called while a window is destroyed: a context current on it is released
// (with its off-screen framebuffer) but lives on until wglDeleteContext.
void layerDetachContext(HWND window);

// The real counter (the monotonic clock in nanoseconds from the process's
// start) that QueryPerformanceCounter reads unless the virtual clock runs;
// the sound follows it.
int64_t layerRealCounter();

// A frame was handed to the screen: how long it took since its clock
// reading is measured (on the real clock only).
void layerFrameShown();
// One more frame presented: the virtual clock moves on.
void layerCountFrame();
// Applies the host's frame filter to the frame about to be drawn.
void layerFilterNextFrame();
