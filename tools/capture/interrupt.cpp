// The capture's own signal handlers: they only note the first signal.
#include "tools/capture/interrupt.h"

#include <signal.h>

#include <initializer_list>

namespace {
volatile sig_atomic_t g_signal = 0;

void onSignal(int signal)
{
    if (g_signal == 0)
        g_signal = signal;
}
}  // namespace

void installInterruptHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls keep the pipe to ffmpeg whole: a frame is never
    // half sent. Every wait that could outlast a second looks at the signal.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int interruptSignal()
{
    return g_signal;
}
