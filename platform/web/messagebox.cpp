// Message boxes as a box drawn on the page that waits for OK, as the demo's
// own do. A box asked for before main (the demo's static objects read files
// as they are built) waits until main can show it.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/layer.h"

namespace {
std::vector<std::pair<std::string, std::string>> &pendingBoxes()
{
    static auto *boxes = new std::vector<std::pair<std::string, std::string>>;
    return *boxes;
}

bool g_mainStarted = false;
}  // namespace

// The page's box; without a page (no document) the console has it.
EM_JS(void, webMessageBox, (const char *text, const char *caption), {
    var t = UTF8ToString(text);
    var c = UTF8ToString(caption);
    console.log("message box: " + c + ": " + t);
    if (!Module.showMessageBox)
        return;
    Asyncify.handleSleep(function(wakeUp) {
        Module.showMessageBox(
            t, c, function() { wakeUp(); });
    });
});

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    const std::string t = text ? text : "";
    const std::string c = caption ? caption : "";
    if (!g_mainStarted) {
        std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
        pendingBoxes().emplace_back(t, c);
        return 1;
    }
    webMessageBox(t.c_str(), c.c_str());
    return 1;  // IDOK
}

void layerShowPendingBoxes()
{
    g_mainStarted = true;
    for (const auto &box : pendingBoxes())
        webMessageBox(box.first.c_str(), box.second.c_str());
    pendingBoxes().clear();
}
