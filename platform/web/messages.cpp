// The message queue: messages posted to the demo's window, the quit flag, and
// the page's keys and full-screen changes turned into messages. The page's
// events arrive while the demo waits for its next frame (layerPresent).
#include <emscripten/html5.h>

#include "platform/web/layer.h"

namespace {
// Virtual keys: letters and digits are their upper-case ASCII, like Win32.
WPARAM virtualKeyOf(const EmscriptenKeyboardEvent &event)
{
    const std::string key = event.key;
    if (key == "Escape")
        return VK_ESCAPE;
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z')
            return static_cast<WPARAM>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
            return static_cast<WPARAM>(c);
    }
    if (key == "Enter")
        return 0x0D;
    return 0xFF;  // anything else: clear of the keys above
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent *event, void *)
{
    SWebLayer &web = layer();
    if (!web.window.handle || web.window.destroyed)
        return EM_FALSE;
    layerPost(web.window.handle, WM_KEYDOWN, virtualKeyOf(*event), 0);
    return EM_FALSE;  // the browser's own keys (reload, full screen) keep working
}

// Leaving full screen (the browser's own Escape, or the user) ends the demo,
// as closing its window does.
EM_BOOL onFullscreenChange(int, const EmscriptenFullscreenChangeEvent *event, void *)
{
    SWebLayer &web = layer();
    if (!event->isFullscreen && web.window.handle && !web.window.destroyed)
        layerPost(web.window.handle, WM_CLOSE, 0, 0);
    return EM_FALSE;
}

struct SListeners {
    SListeners()
    {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, onKey);
        emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                                 onFullscreenChange);
    }
};
}  // namespace

void layerListen()
{
    static SListeners listeners;
}

void layerPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    layer().queue.push_back(msg);
}

BOOL PeekMessageA(MSG *msg, HWND, UINT, UINT, UINT removeMsg)
{
    SWebLayer &web = layer();
    if (!msg)
        return FALSE;
    if (!web.queue.empty()) {
        *msg = web.queue.front();
        if (removeMsg & PM_REMOVE)
            web.queue.pop_front();
        return TRUE;
    }
    if (web.quitPosted) {
        *msg = MSG();
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(web.quitCode);
        if (removeMsg & PM_REMOVE)
            web.quitPosted = false;
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG *msg)
{
    return msg ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG *msg)
{
    SWebLayer &web = layer();
    if (!msg || !msg->hwnd || msg->hwnd != web.window.handle || !web.window.procedure)
        return 0;
    return web.window.procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode)
{
    SWebLayer &web = layer();
    web.quitPosted = true;
    web.quitCode = exitCode;
}
