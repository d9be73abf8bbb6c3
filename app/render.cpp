// One frame: clock, clear, the scene of the timeline, projection, flash, swap.
#include "app/demo.h"
#include "platform/platform.h"
#include "scenes/scenes.h"
#include "timer/timer.h"
#include "window/glwindow.h"

float g_time = 0.0f;
float g_frameDelta = 0.0f;

void sceneEnd()
{
    g_done = true;
}

ETimelineSlot timelineSlot(float time)
{
    // Open slots: a time exactly on a bound draws no scene. The bounds are
    // doubles but for the first, a float 0.
    const double t = time;
    if (t > 0.0f && t < 24.0)
        return ETimelineSlot::Intro;
    if (t > 24.0 && t < 39.3)
        return ETimelineSlot::Spheres;
    if (t > 39.3 && t < 69.8)
        return ETimelineSlot::Tunnel;
    if (t > 69.8 && t < 89.2)
        return ETimelineSlot::Barrels;
    if (t > 89.2 && t < 103.8)
        return ETimelineSlot::Greetings;
    if (t > 103.8 && t < 149.8)
        return ETimelineSlot::Room;
    if (t > 149.8)
        return ETimelineSlot::End;
    return ETimelineSlot::None;
}

void renderFrame()
{
    g_frameDelta = static_cast<float>(g_timer.elapsed() - g_time);
    g_time = static_cast<float>(g_timer.elapsed());

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    switch (timelineSlot(g_time)) {
    case ETimelineSlot::Intro: sceneIntro(); break;
    case ETimelineSlot::Spheres: sceneSpheres(); break;
    case ETimelineSlot::Tunnel: sceneTunnel(); break;
    case ETimelineSlot::Barrels: sceneBarrels(); break;
    case ETimelineSlot::Greetings: sceneGreetings(); break;
    case ETimelineSlot::Room: sceneRoom(); break;
    case ETimelineSlot::End: sceneEnd(); break;
    case ETimelineSlot::None: break;
    }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);

    g_timer.drawFlash();
    SwapBuffers(g_window->hDC);
}
