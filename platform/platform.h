// The one header the demo code includes for its platform: the real Win32 and
// GL headers on Windows, our own Win32 subset everywhere else (in the browser
// with our own GL 1.1 over WebGL); our FSOUND_ subset on all.
#pragma once

#ifdef _WIN32
// windows.h first: the GL headers use its calling conventions.
// clang-format off
#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include "platform/fsound.h"
#include "platform/windows/clock.h"
// clang-format on
// The demo's counter from the process's start, as on every other platform,
// and its frames timed for the sound.
#define QueryPerformanceCounter(count) layerQueryPerformanceCounter(count)
#define SwapBuffers(dc) layerSwapBuffers(dc)
#elif defined(__EMSCRIPTEN__)
#include "platform/fsound.h"
#include "platform/linux/win32.h"
#include "platform/web/gl.h"
#else
#include "platform/fsound.h"
#include "platform/linux/win32.h"
#include <GL/gl.h>
#include <GL/glu.h>
#endif
