// The thread's message queue: posted messages, the quit flag, messages sent
// straight to a window procedure, and SDL's events turned into messages.
#include "platform/linux/layer.h"

namespace {
SMessageQueue &queue()
{
    return layer().session.queue;
}

// Message times come from SDL's ticks only once its timer or video is started; before that every
// message is stamped 0.
DWORD messageTime()
{
    return static_cast<DWORD>(SDL_WasInit(SDL_INIT_TIMER) || SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetTicks()
                                                                                         : 0);
}

// Both bounds 0 means no filter, as in Win32; otherwise the range is inclusive, so min 0x100 and
// max 0x100 accept only message 0x100.
bool inFilter(UINT message, UINT filterMin, UINT filterMax)
{
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message >= filterMin && message <= filterMax;
}

// Virtual keys: letters and digits are their upper-case ASCII, like Win32.
WPARAM virtualKeyOf(SDL_Keycode key)
{
    // For example, 'q' gives 'Q' (0x51), while '7' and space pass through unchanged.
    if (key >= 'a' && key <= 'z')
        return static_cast<WPARAM>(key - 'a' + 'A');
    if ((key >= '0' && key <= '9') || key == ' ')
        return static_cast<WPARAM>(key);
    switch (key) {
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_RETURN:
        return 0x0D;
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_TAB:
        return 0x09;
    case SDLK_LEFT:
        return 0x25;
    case SDLK_UP:
        return 0x26;
    case SDLK_RIGHT:
        return 0x27;
    case SDLK_DOWN:
        return 0x28;
    default:
        // Anything else: a value clear of the keys above.
        return 0xFF;
    }
}

// A size equal to the last one posted or sent is not reported. For example, minimizing reports
// 0x0, and restoring then reports the stored client size again because it differs.
void postSize(HWND handle, int width, int height)
{
    SMessageQueue &messages = queue();
    if (width == messages.reportedWidth && height == messages.reportedHeight)
        return;
    layerPost(handle, WM_SIZE, 0, MAKELPARAM(width, height));
}

void translateWindowEvent(const SDL_WindowEvent &event, HWND handle)
{
    const SLayerWindow *window = layerFindWindow(handle);
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        layerPost(handle, WM_CLOSE, 0, 0);
        break;
    // The stored client size follows SDL only in windowed mode; the size posted is always the
    // stored one.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Over the virtual display mode the demo's client stays its size and
        // only the presentation is scaled.
        if (!window->fullscreen) {
            SLayerWindow *resized = layerFindWindow(handle);
            resized->clientWidth = event.data1;
            resized->clientHeight = event.data2;
        }
        postSize(handle, window->clientWidth, window->clientHeight);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        postSize(handle, 0, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        postSize(handle, window->clientWidth, window->clientHeight);
        break;
    default:
        break;
    }
}

// Events are dropped while the layer has no window. Window events count only when they are for the
// layer's own window.
void translate(const SDL_Event &event)
{
    HWND handle = layerWindow().handle;
    if (!handle)
        return;  // nothing to tell
    switch (event.type) {
    case SDL_QUIT:
        // The window manager, SIGINT and SIGTERM all close the window.
        layerPost(handle, WM_CLOSE, 0, 0);
        break;
    case SDL_KEYDOWN:
        layerPost(handle, WM_KEYDOWN, virtualKeyOf(event.key.keysym.sym), 0);
        break;
    case SDL_WINDOWEVENT:
        if (SDL_GetWindowFromID(event.window.windowID) == layerWindow().sdl)
            translateWindowEvent(event.window, handle);
        break;
    default:
        break;
    }
}

// SDL's events into the queue.
void pumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        translate(event);
    // Destroyed from outside: ends the run as a close from the window manager.
    if (layerTakeWindowLost() && layerWindow().handle)
        layerPost(layerWindow().handle, WM_CLOSE, 0, 0);
}

// Returns the earliest message in posting order that passes the filter; without remove it stays
// queued, as with PM_NOREMOVE.
bool takePosted(MSG *msg, UINT filterMin, UINT filterMax, bool remove)
{
    std::deque<MSG> &posted = queue().posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!inFilter(it->message, filterMin, filterMax))
            continue;
        *msg = *it;
        if (remove)
            posted.erase(it);
        return true;
    }
    return false;
}
}  // namespace

void layerPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = messageTime();
    // Recording the size here lets postSize skip a later event that reports the same size.
    if (message == WM_SIZE) {
        queue().reportedWidth = LOWORD(lParam);
        queue().reportedHeight = HIWORD(lParam);
    }
    queue().posted.push_back(msg);
}

void layerDiscardPosted(HWND window)
{
    std::deque<MSG> &posted = queue().posted;
    for (auto it = posted.begin(); it != posted.end();)
        it = it->hwnd == window ? posted.erase(it) : it + 1;
}

// Messages are only inspected, not taken, so the demo's own loop still receives the close or
// Escape afterwards.
bool layerStopAsked()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        pumpEvents();
    for (const MSG &msg : queue().posted) {
        if (msg.message == WM_CLOSE || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            return true;
    }
    return queue().quitPending;
}

LRESULT layerSend(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    SLayerWindow *window = layerFindWindow(handle);
    if (!window || !window->proc)
        return 0;
    // A WM_SIZE sent directly also counts as reported.
    if (message == WM_SIZE) {
        queue().reportedWidth = LOWORD(lParam);
        queue().reportedHeight = HIWORD(lParam);
    }
    return window->proc(handle, message, wParam, lParam);
}

BOOL PeekMessageA(MSG *msg, HWND, UINT filterMin, UINT filterMax, UINT removeMsg)
{
    if (!msg)
        return FALSE;
    const bool remove = (removeMsg & PM_REMOVE) != 0;
    if (takePosted(msg, filterMin, filterMax, remove))
        return TRUE;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        pumpEvents();
        if (takePosted(msg, filterMin, filterMax, remove))
            return TRUE;
    }
    // WM_QUIT is returned only once no posted message passes the filter, even after pumping.
    // Removing it clears the flag, so the quit is seen once.
    SMessageQueue &messages = queue();
    if (messages.quitPending && inFilter(WM_QUIT, filterMin, filterMax)) {
        *msg = MSG();
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(messages.quitCode);
        msg->time = messageTime();
        if (remove)
            messages.quitPending = false;
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG *msg)
{
    // Nothing here needs WM_CHAR, so no message is ever produced.
    (void)msg;
    return FALSE;
}

LRESULT DispatchMessageA(const MSG *msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    return layerSend(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Only a flag is set and nothing is queued; a second call before the quit is taken just replaces
// the exit code.
void PostQuitMessage(int exitCode)
{
    SMessageQueue &messages = queue();
    messages.quitPending = true;
    messages.quitCode = exitCode;
}
