// The signals that ask the generator and the capture tool to stop: Ctrl-C,
// SIGTERM and SIGHUP (a closed terminal).
#pragma once

#include <signal.h>

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

inline sigset_t stopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kStopSignals)
        sigaddset(&set, signal);
    return set;
}
