// Ctrl-C, SIGTERM and SIGHUP, taken by the capture itself rather than by SDL
// (which would close the demo's window as if the user had), so that it can
// finish what it has written and say so. The first signal counts; a second
// one, while that clean stop is under way, is absorbed.
#pragma once

void installInterruptHandlers();
// The signal that asked the capture to stop, or 0.
int interruptSignal();
// Seconds since that signal came, or a negative number when none has.
double secondsSinceInterrupt();
