// One frame: clock, clear, the scene of the timeline, projection, flash, swap.
#include "app/demo.h"
#include "app/timeline.h"
#include "platform/platform.h"
#include "scenes/scenes.h"
#include "timer/timer.h"
#include "window/glwindow.h"

// Draws one frame: it reads the timer into g_time and g_frameDelta, clears, calls the scene whose
// open interval holds the time, resets the projection, draws the timer's flash and swaps. sceneEnd
// sets g_done, which stops runMessageLoop.
float g_time = 0.0f;
float g_frameDelta = 0.0f;

void sceneEnd()
{
    g_done = true;
}

ETimelineSlot timelineSlot(float time)
{
    // Open slots: a time exactly on a bound draws no scene. The bounds are
    // doubles (the first, 0, is the same as a float).
    const double t = time;
    // Example: t = 24.0 matches neither Intro nor Spheres and falls through to None, so that frame
    // shows only the clear and the flash.
    if (t > kIntroStart && t < kSpheresStart)
        return ETimelineSlot::Intro;
    if (t > kSpheresStart && t < kTunnelStart)
        return ETimelineSlot::Spheres;
    if (t > kTunnelStart && t < kBarrelsStart)
        return ETimelineSlot::Tunnel;
    if (t > kBarrelsStart && t < kGreetingsStart)
        return ETimelineSlot::Barrels;
    if (t > kGreetingsStart && t < kRoomStart)
        return ETimelineSlot::Greetings;
    if (t > kRoomStart && t < kTimelineEnd)
        return ETimelineSlot::Room;
    if (t > kTimelineEnd)
        return ETimelineSlot::End;
    return ETimelineSlot::None;
}

void renderFrame()
{
    // Uses the previous frame's g_time, so it must come before g_time is updated; on the first
    // frame g_time is 0 and the delta is the whole elapsed time.
    g_frameDelta = static_cast<float>(g_timer.elapsed() - g_time);
    g_time = static_cast<float>(g_timer.elapsed());

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    switch (timelineSlot(g_time)) {
    case ETimelineSlot::Intro:
        sceneIntro();
        break;
    case ETimelineSlot::Spheres:
        sceneSpheres();
        break;
    case ETimelineSlot::Tunnel:
        sceneTunnel();
        break;
    case ETimelineSlot::Barrels:
        sceneBarrels();
        break;
    case ETimelineSlot::Greetings:
        sceneGreetings();
        break;
    case ETimelineSlot::Room:
        sceneRoom();
        break;
    case ETimelineSlot::End:
        sceneEnd();
        break;
    case ETimelineSlot::None:
        break;
    }

    // Set after the scene, so it applies to the flash and to the next frame's scene.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);

    g_timer.drawFlash();
    SwapBuffers(g_window->hDC);
}
