// The message-box recorder on Windows, where MessageBoxA is the system's own:
// a hook on this thread sees each box as it opens, records its caption and
// text, and presses OK, so no test ever waits on a dialog.
#include "tests/support/message_boxes.h"

#include <cstring>

#include <windows.h>

namespace {
CMessageBoxRecorder *g_recorder = nullptr;
HHOOK g_hook = nullptr;

// The box's own static text control; its id is the same on every Windows.
const int kMessageTextId = 0xFFFF;

LRESULT CALLBACK onWindowEvent(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && g_recorder) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char className[16] = {};
        GetClassNameA(box, className, sizeof className);
        if (std::strcmp(className, "#32770") == 0) {
            char caption[256] = {};
            char text[1024] = {};
            GetWindowTextA(box, caption, sizeof caption);
            GetDlgItemTextA(box, kMessageTextId, text, sizeof text);
            g_recorder->boxes.push_back({text, caption});
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}
}  // namespace

CMessageBoxRecorder::CMessageBoxRecorder()
{
    g_recorder = this;
    if (!g_hook)
        g_hook = SetWindowsHookExA(WH_CBT, onWindowEvent, nullptr, GetCurrentThreadId());
}

CMessageBoxRecorder::~CMessageBoxRecorder()
{
    g_recorder = nullptr;
    if (g_hook)
        UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
}
