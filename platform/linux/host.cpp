// The seams of host.h: test and capture hosts steer the layer through these.
#include "platform/host.h"

#include "platform/linux/layer.h"
#include "platform/sound_output.h"

// Builds the layer's single record on first use and gives a host the calls that steer it. Most
// calls only store a choice in the settings, which outlive a reset. The clock calls also rewrite
// the session's frame count and clock base, which layer.h says the virtual clock is measured from.
// hostReset closes the session's GL context and window, clears SDL's pending events and replaces
// the whole session with a fresh one. The record is allocated once and never freed, so it still
// exists for calls made during static destruction.
SLayer &layer()
{
    static SLayer *state = new SLayer;
    return *state;
}

void hostUseVirtualClock(SFrameRate rate)
{
    // Both the frame count and the base go to zero, so the virtual clock starts again at counter 0
    // on frame 0.
    SLayerSettings &settings = layerSettings();
    settings.virtualClock = true;
    settings.frameRate = rate;
    layer().session.presentedFrames = 0;
    layer().session.clockBase = 0;
    layer().session.clockBaseFrame = 0;
}

void hostSetVirtualFrameRate(SFrameRate rate)
{
    // The counter reading and frame count at the moment of the change become the new base. Frames
    // already presented keep their times, and only later frames advance at the new rate.
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    SLayerSession &session = layer().session;
    session.clockBase = now.QuadPart;
    session.clockBaseFrame = session.presentedFrames;
    layerSettings().frameRate = rate;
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

void hostSetFrameFilter(HostFrameFilter filter)
{
    layerSettings().frameFilter = std::move(filter);
}

void hostSetMessageBoxSink(HostMessageBoxSink sink)
{
    layerSettings().boxSink = std::move(sink);
}

void hostUseStderrMessageBoxes()
{
    layerSettings().stderrBoxes = true;
}

void hostLeaveSignalsToHost()
{
    layerSettings().hostSignals = true;
}

void hostSetSoundVersion(float version)
{
    soundOverrideVersion(version);
}

void hostSetSoundOutput(bool enabled)
{
    layerSettings().soundOutput = enabled;
}

void hostReset()
{
    SLayerSession &session = layer().session;
    // The context is deleted before the window it may be current on.
    if (session.context.sdl)
        wglDeleteContext(reinterpret_cast<HGLRC>(session.context.sdl));
    // Straight to SDL: DestroyWindow would call the demo's window procedure.
    if (session.window.handle)
        SDL_DestroyWindow(session.window.sdl);
    // Pending events about the destroyed window are dropped, so a later pump cannot turn them into
    // messages for the next session.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Handles and atoms are counted in the layer record, not the session, so they keep counting
    // and a stale handle never matches a new window.
    session = SLayerSession();
}
