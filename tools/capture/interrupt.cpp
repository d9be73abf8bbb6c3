// The capture's own signal handlers: they only note the first signal.
#include "tools/capture/interrupt.h"

#include <signal.h>
#include <time.h>

#include <atomic>

#include "tools/output/stop_signals.h"

namespace {
volatile sig_atomic_t g_signal = 0;
// CLOCK_MONOTONIC at the signal; read by the waits on other programs.
std::atomic<long long> g_signalNanoseconds{0};

long long nowNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void onSignal(int signal)
{
    if (g_signal == 0) {
        g_signalNanoseconds = nowNanoseconds();
        g_signal = signal;
    }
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
    for (int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
}

int interruptSignal()
{
    return g_signal;
}

double secondsSinceInterrupt()
{
    if (g_signal == 0)
        return -1.0;
    return static_cast<double>(nowNanoseconds() - g_signalNanoseconds.load()) / 1e9;
}
