// MessageBoxA: the host's sink, else a modal dialog, else the standard error
// stream when no dialog can be shown.
//
// SDL shows the dialog from a process of its own, forked while the box is up,
// which holds its own connection to the X server and waits for OK. Left to
// itself it outlives a demo that is killed, and the demo, waiting for it,
// answers neither SIGINT nor SIGTERM. So the box's process dies with the
// demo, and a stop signal while a box is up ends the box, then is handled as
// at any other time.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/linux/layer.h"

namespace {
const int kStopSignals[] = {SIGINT, SIGTERM};

// What the box's process and the signal handler share, while a box is up.
int g_boxPipe[2] = {-1, -1};  // the box's process writes its pid here
volatile sig_atomic_t g_boxUp = 0;
volatile sig_atomic_t g_boxParent = 0;
volatile sig_atomic_t g_boxPid = 0;
volatile sig_atomic_t g_stopSignal = 0;
// A stop came while a box was up: the demo is ending, no box is shown again.
bool g_stopping = false;

void writeToStderr(const char *text, const char *caption)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

// In the box's process, straight after the fork.
void inBoxProcess()
{
    if (!g_boxUp)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != static_cast<pid_t>(g_boxParent))
        _exit(1);  // the demo died before the line above took effect
    for (int stop : kStopSignals)
        signal(stop, SIG_DFL);
    const pid_t self = getpid();
    if (write(g_boxPipe[1], &self, sizeof self) != sizeof self)
        _exit(1);  // it could never be ended from the demo
    close(g_boxPipe[0]);
    close(g_boxPipe[1]);
}

void onStopWhileBoxUp(int stop)
{
    g_stopSignal = stop;
    pid_t box = static_cast<pid_t>(g_boxPid);
    if (box == 0) {
        // Caught between the fork and the child's first steps: it is about to say.
        pollfd said = {g_boxPipe[0], POLLIN, 0};
        if (poll(&said, 1, 500) == 1 && read(g_boxPipe[0], &box, sizeof box) == sizeof box)
            g_boxPid = box;
    }
    if (box > 0)
        kill(box, SIGKILL);
}

void showDialog(const char *text, const char *caption, SDL_Window *parent)
{
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, [] { pthread_atfork(nullptr, nullptr, inBoxProcess); });
    if (pipe2(g_boxPipe, O_CLOEXEC) != 0) {
        writeToStderr(text, caption);  // a box nothing could end
        return;
    }
    g_boxParent = getpid();
    g_boxPid = 0;
    g_stopSignal = 0;
    struct sigaction stopping = {};
    stopping.sa_handler = onStopWhileBoxUp;
    sigemptyset(&stopping.sa_mask);
    struct sigaction previous[sizeof kStopSignals / sizeof kStopSignals[0]];
    for (size_t i = 0; i < sizeof kStopSignals / sizeof kStopSignals[0]; ++i) {
        sigaction(kStopSignals[i], nullptr, &previous[i]);
        // One the program was started to ignore (nohup, a background job) stays ignored.
        if (previous[i].sa_handler != SIG_IGN)
            sigaction(kStopSignals[i], &stopping, nullptr);
    }
    g_boxUp = 1;
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, parent);
    g_boxUp = 0;
    for (size_t i = 0; i < sizeof kStopSignals / sizeof kStopSignals[0]; ++i)
        sigaction(kStopSignals[i], &previous[i], nullptr);
    close(g_boxPipe[0]);
    close(g_boxPipe[1]);
    g_boxPipe[0] = g_boxPipe[1] = -1;
    const int stop = g_stopSignal;
    if (stop != 0) {
        // Now handled as it would have been without the box: SDL's quit,
        // or the default end before video started.
        g_stopping = true;
        raise(stop);
    } else if (shown != 0) {
        writeToStderr(text, caption);
    }
}
}  // namespace

bool layerDialogPossible()
{
    return !layerSettings().offscreenVideo && layerDesktopNamed();
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    (void)type;  // only MB_OK is ever asked for
    if (!text)
        text = "";
    if (!caption)
        caption = "Error";
    const SLayerSettings &settings = layerSettings();
    if (settings.boxSink) {
        settings.boxSink(text, caption);
        return 1;
    }
    if (settings.stderrBoxes || g_stopping || !layerDialogPossible()) {
        writeToStderr(text, caption);
        return 1;
    }
    const SLayerWindow *window = layerFindWindow(owner);
    showDialog(text, caption, window ? window->sdl : nullptr);
    return 1;
}
