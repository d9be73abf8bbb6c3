// Starting SDL's video subsystem, and telling a real display from SDL's
// fallback drivers. Every message names the display it tried.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/layer.h"

namespace {
bool isFallbackDriver(const char *driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

const char *named(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

void sayNoDisplay(const std::string &why)
{
    std::fprintf(stderr, "fjolbar: no display: %s\n", why.c_str());
    std::fflush(stderr);
}
}  // namespace

bool layerDesktopNamed()
{
    return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

std::string layerDisplayName()
{
    const char *x11 = named("DISPLAY");
    const char *wayland = named("WAYLAND_DISPLAY");
    if (wayland && (!x11 || (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentVideoDriver() &&
                             std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0)))
        return std::string("the Wayland display '") + wayland + "'";
    if (x11)
        return std::string("the X display '") + x11 + "'";
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

bool layerVideoReady()
{
    const bool offscreen = layerSettings().offscreenVideo;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char *driver = SDL_GetCurrentVideoDriver();
        if (isFallbackDriver(driver) == offscreen)
            return true;
        // The host changed its mind since the last start: begin again.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (layerSettings().hostSignals)
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Only X named: SDL would try Wayland next and print its complaint.
    if (!offscreen && named("DISPLAY") && !named("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!layerDesktopNamed() && !offscreen) {
        sayNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sayNoDisplay("cannot open " + layerDisplayName() + " (" + SDL_GetError() + ")");
        return false;
    }
    const char *driver = SDL_GetCurrentVideoDriver();
    if (!offscreen && isFallbackDriver(driver)) {
        // SDL quietly falls back to one of these; the demo needs a screen.
        sayNoDisplay("cannot open " + layerDisplayName() + " (SDL found only its '" + driver +
                     "' video driver)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}
