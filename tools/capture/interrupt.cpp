// The capture's own SIGINT and SIGTERM handlers: they only note the signal.
#include "tools/capture/interrupt.h"

#include <signal.h>

namespace {
volatile sig_atomic_t g_signal = 0;

void onSignal(int signal)
{
    g_signal = signal;
}
}  // namespace

void installInterruptHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep the pipe to ffmpeg simple; the default
    // action comes back for a second signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int interruptSignal()
{
    return g_signal;
}
