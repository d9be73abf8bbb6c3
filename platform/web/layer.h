// The web layer's state and the calls its files share: one window (the page's
// canvas), its message queue, the clock and the frame presentation.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/playout.h"

struct SWebWindow {
    HWND handle = nullptr;
    WNDPROC procedure = nullptr;
    bool destroyed = false;
};

struct SWebLayer {
    std::string className;
    WNDPROC classProcedure = nullptr;
    SWebWindow window;
    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    int context = 0;  // the WebGL context's handle, 0 before wglCreateContext
    bool contextCurrent = false;
    int cursorCounter = 0;
    // The virtual clock (a URL parameter): frames presented, and the frames
    // the page wants drawn and kept (empty: all drawn, none kept).
    bool virtualClock = false;
    SFrameRate frameRate{60, 1};
    int64_t presentedFrames = 0;
    std::vector<int64_t> keptFrames;
    bool drawing = true;
};

SWebLayer &layer();
// Appends a message to the queue (PostMessage's part the demo needs).
void layerPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The counter in nanoseconds from the page's start, real or virtual.
int64_t layerCounter();
int64_t layerRealCounter();
CFrameLatency &layerFrameLatency();
// Reads the page's URL parameters: the clock and the frames to keep.
void layerReadParameters();
// Hands over to the browser until it wants the next frame drawn.
void layerPresent();
// Keys and full-screen changes become messages from now on.
void layerListen();
// Message boxes asked for before main are shown now, each waiting for OK.
void layerShowPendingBoxes();
