// The program's entry point on this platform: checks for a display, then
// hands over to the demo's WinMain.
#include <cstdio>
#include <string>

#include "platform/layer.h"

int main(int argc, char **argv)
{
    if (!layerDesktopNamed()) {
        // The demo still starts, so that its own start-up reports the failure;
        // this line says why.
        std::fprintf(stderr,
                     "fjolbar: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        std::fflush(stderr);
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_SHOWNORMAL);
}
