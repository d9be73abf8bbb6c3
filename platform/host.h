// Seams of the platform layer for tests and the offline renderer. The demo
// code never includes this; a host sets these up before calling WinMain.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Frames per second as a ratio, so that broadcast rates such as 60000/1001
// are exact.
struct SFrameRate {
    long long num;
    long long den;
};

// The start of frame n at `rate` in nanoseconds, rounded half up, from the
// frame count alone so that rounding never piles up; 128 bits, since
// n * den * 10^9 leaves 64 bits behind for long runs at rates such as 60000/1001.
inline int64_t frameStartNanoseconds(int64_t n, const SFrameRate &rate)
{
    if (rate.num <= 0 || rate.den <= 0)
        return 0;
    const __int128 scaled = static_cast<__int128>(n) * rate.den * 1000000000;
    return static_cast<int64_t>((scaled + rate.num / 2) / rate.num);
}

// Counter source: the monotonic clock by default; the virtual clock stands
// still and moves one frame of `rate` on every SwapBuffers. After n swaps it
// reads n * den / num seconds, rounded to the nanosecond from the frame count
// alone, so no error builds up over a run.
void hostUseVirtualClock(SFrameRate rate);
// The virtual clock keeps the time it reads and moves at `rate` from the next
// swap on (a swap hook may call it), so that a test can reach a late demo time
// in a few long frames.
void hostSetVirtualFrameRate(SFrameRate rate);
void hostUseRealClock();

// SDL's "offscreen" video driver (EGL, no X server) instead of the desktop's.
void hostUseOffscreenVideo(bool offscreen);

// Called on every SwapBuffers with the presented 800 x 600 (client size)
// frame, RGBA, bottom row first. An empty function removes the hook.
using HostSwapHook = std::function<void(const unsigned char *rgba, int width, int height)>;
void hostSetSwapHook(HostSwapHook hook);

// Asked after every SwapBuffers whether the host wants the next frame, by its
// index (frame 0, always drawn, is the first one presented since the virtual
// clock was set or the layer reset). A frame the host does not want is drawn under an
// empty scissor box, so nothing is rasterised, and is not read back for the
// swap hook. Only for a program whose every frame starts with a full clear and
// that never uses the scissor test itself: its wanted frames then come out
// exactly as if every frame had been drawn. An empty function removes it.
using HostFrameFilter = std::function<bool(long long frame)>;
void hostSetFrameFilter(HostFrameFilter filter);

// Where MessageBoxA goes: null restores the default (a dialog where one can
// be shown, otherwise the standard error stream).
using HostMessageBoxSink = std::function<void(const std::string &text, const std::string &caption)>;
void hostSetMessageBoxSink(HostMessageBoxSink sink);
// Sends message boxes to the standard error stream and never to a dialog.
void hostUseStderrMessageBoxes();

// SDL leaves SIGINT and SIGTERM alone (it would turn them into a quit event
// that the program sees as its window being closed); the host handles them.
// Takes effect when video starts.
void hostLeaveSignalsToHost();

// Overrides what FSOUND_GetVersion reports; a negative value restores it.
void hostSetSoundVersion(float version);
// With output off, FSOUND_Init fails as if there were no device.
void hostSetSoundOutput(bool enabled);

// The headless start-up (platform/headless.cpp, linked as fjolbar_headless):
// from before the static objects on, message boxes go to the standard error
// stream unless a sink takes them, and sound output is off unless the host
// turns it on (for SDL's dummy driver, named in SDL_AUDIODRIVER). This runs the
// unchanged demo once on SDL's offscreen driver and the virtual clock at
// `rate`; onSwap sees every presented frame (that a frame filter, if set,
// wants). Returns what WinMain returns.
int hostRunHeadless(SFrameRate rate, HostSwapHook onSwap);

// Drops every window, queued message and GL state of the layer, so that a
// test can run WinMain again in the same process.
void hostReset();
