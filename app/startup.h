// WinMain's start-up and teardown as named steps, in the order WinMain takes
// them, for hosts that time them one by one (the start-up benchmark).
#pragma once

#include "platform/platform.h"

// Creates g_window (before initWindow: windowProc resizes through it) and
// opens the 800 x 600 full-screen window with its context. False on failure,
// already reported in a message box.
bool createWindow(HINSTANCE instance);
// The fixed GL state, then the one light and material of the whole run.
void setupFixedState();
// drawLoadingScreen() (scenes/scenes.h) comes here.
// Opens the sound library and loads the track; false when the demo will be silent.
bool openMusic();
// loadAssets() (app/assets.h) comes here.
// Starts the track and, directly after it, the clock: demo time 0.
void startClock();
// Renders frame after frame until the quit message or the end of the
// timeline; returns the quit message's code.
int runMessageLoop();
// Kills and deletes the window, if there is one.
void destroyWindow();
