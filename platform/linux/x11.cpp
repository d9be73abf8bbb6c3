// The demo's own window destroyed from outside (xdotool windowclose, a window
// manager that gives up). Every later call on it, SDL's and GL's, fails with
// an X error, which Xlib's default handler (where SDL sends what it does not
// want) answers by ending the program. Its destruction is taken instead as
// the window having been closed, and the errors it brings are let pass.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/linux/layer.h"

namespace {
XErrorHandler g_previous = nullptr;
Display *g_display = nullptr;
unsigned long g_watched = 0;  // the window's X id
bool g_gone = false;          // destroyed from outside: only teardown is left
bool g_lost = false;          // not yet told to the message queue

int onXError(Display *display, XErrorEvent *event)
{
    // A swap may fail on the dead window before its DestroyNotify is read.
    if (g_watched != 0 && event->resourceid == g_watched)
        g_gone = g_lost = true;
    if (g_gone)
        return 0;
    return g_previous ? g_previous(display, event) : 0;
}

// Called as SDL reads each X event, before it acts on it.
int onEvent(void *, SDL_Event *event)
{
    if (event->type != SDL_SYSWMEVENT || event->syswm.msg->subsystem != SDL_SYSWM_X11)
        return 1;
    const XEvent &x = event->syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == g_watched && !g_gone)
        g_gone = g_lost = true;
    return 1;
}
}  // namespace

void layerWatchWindow(SDL_Window *window)
{
    g_display = nullptr;
    g_watched = 0;
    g_gone = g_lost = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    g_display = info.info.x11.display;
    g_watched = info.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_DelEventWatch(onEvent, nullptr);
    SDL_AddEventWatch(onEvent, nullptr);
    // After SDL's own handler, which stays behind ours for everything else.
    const XErrorHandler current = XSetErrorHandler(onXError);
    if (current != onXError)
        g_previous = current;
}

bool layerWindowGone()
{
    if (g_gone || !g_display)
        return g_gone;
    // One round trip: GL must not touch a window that is gone (Mesa would
    // read the size of a drawable that has none), so it is asked each time.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(g_display, g_watched, &attributes) == 0)
        g_gone = g_lost = true;
    return g_gone;
}

bool layerTakeWindowLost()
{
    const bool lost = g_lost;
    g_lost = false;
    return lost;
}
