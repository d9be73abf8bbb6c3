// Ctrl-C and SIGTERM, taken by the capture itself rather than by SDL (which
// would close the demo's window as if the user had), so that it can finish
// what it has written and say so. A second signal ends the program at once.
#pragma once

void installInterruptHandlers();
// The signal that asked the capture to stop, or 0.
int interruptSignal();
