// The seams of host.h: test and capture hosts steer the layer through these.
#include "platform/host.h"

#include "platform/layer.h"

// Built on first use and never deleted, so it is still there when static objects call into the
// layer before main or from their destructors at exit.
SLayer &layer()
{
    static SLayer *state = new SLayer;
    return *state;
}

void hostUseVirtualClock(double framePeriod)
{
    SLayerSettings &settings = layerSettings();
    settings.virtualClock = true;
    settings.framePeriod = framePeriod;
    settings.virtualFrames = 0;
    settings.virtualBase = 0;
}

void hostSetVirtualFramePeriod(double framePeriod)
{
    SLayerSettings &settings = layerSettings();
    LARGE_INTEGER now;
    // This is read before framePeriod is replaced, so the new base is the time the clock shows
    // under the old period.
    QueryPerformanceCounter(&now);
    settings.virtualBase = now.QuadPart;
    settings.virtualFrames = 0;
    settings.framePeriod = framePeriod;
}

void hostUseRealClock()
{
    layerSettings().virtualClock = false;
}

void hostUseOffscreenVideo(bool offscreen)
{
    layerSettings().offscreenVideo = offscreen;
}

void hostSetSwapHook(HostSwapHook hook)
{
    layerSettings().swapHook = std::move(hook);
}

void hostSetMessageBoxSink(HostMessageBoxSink sink)
{
    layerSettings().boxSink = std::move(sink);
}

void hostUseStderrMessageBoxes()
{
    layerSettings().stderrBoxes = true;
}

void hostSetSoundVersion(float version)
{
    layerSettings().soundVersion = version;
}

void hostSetSoundOutput(bool enabled)
{
    layerSettings().soundOutput = enabled;
}

void hostReset()
{
    SLayerSession &session = layer().session;
    // The context goes first. wglDeleteContext also drops the off-screen framebuffer and the
    // skipped-frame scissor state, while the window it may be current on still exists.
    if (session.context.sdl)
        wglDeleteContext(reinterpret_cast<HGLRC>(session.context.sdl));
    // Straight to SDL: DestroyWindow would call the demo's window procedure.
    if (session.window.handle)
        SDL_DestroyWindow(session.window.sdl);
    // SDL_WasInit keeps this from starting a flush on a video subsystem that never started.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // This comes last because the calls above read the session's handles; the host's choices live
    // apart in layerSettings.
    session = SLayerSession();
}
