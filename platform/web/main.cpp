// The program's entry point in the page: the page calls main once the data
// set is loaded and the start click was made (sound and full screen need
// it), and is told when the demo ends.
#include <emscripten.h>

#include "platform/web/layer.h"

EM_JS(void, webEnded, (int code), {
    if (Module.demoEnded)
        Module.demoEnded(code);
});

int main()
{
    layerReadParameters();
    layerListen();
    layerShowPendingBoxes();
    char commandLine[] = "";
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
    webEnded(code);
    return code;
}
