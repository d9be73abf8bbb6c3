// fjolbar-capture: runs the unchanged demo on a virtual clock with no display
// and no sound, and writes frames, a contact sheet or a video, with progress
// on the standard error stream.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "platform/host.h"
#include "tools/capture/capture.h"
#include "tools/capture/data_folder.h"
#include "tools/capture/interrupt.h"
#include "tools/capture/moments.h"
#include "tools/capture/options.h"
#include "tools/output/whole_file.h"

namespace {
// Built before settleDataFolder below uses it.
__attribute__((init_priority(102))) CDataFolder g_data;

// The data set is settled before the demo's static objects read from it.
// glibc gives the functions of .init_array the command line itself, and runs
// them by priority: after g_data (102), before the demo's objects (default).
// A command line that does not parse is left to main to refuse.
void settleDataFolder(int argc, char **argv, char **)
{
    SCaptureOptions options;
    std::string error;
    try {
        if (!parseCaptureOptions(argc, argv, options, error) || options.help || options.listMoments)
            return;
        if (g_data.use(options, error))
            return;
    } catch (const std::bad_alloc &) {
        error = "out of memory";
    }
    say(error);
    std::exit(1);
}
__attribute__((section(".init_array.00103"),
               used)) void (*const g_settleDataFolder)(int, char **, char **) = settleDataFolder;

// The demo's own report on the standard output goes away unless asked for.
void silenceStandardOutput()
{
    std::fflush(stdout);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        close(quiet);
    }
}
}  // namespace

int capture(int argc, char **argv)
{
    SCaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "fjolbar-capture: %s\n(fjolbar-capture --help lists the options)\n",
                     error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(captureUsage().c_str(), stdout);
        return 0;
    }
    if (options.listMoments)
        return std::fputs(timelineListing().c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
    // From here a signal only asks for a stop, which cleans up.
    installInterruptHandlers();
    g_data.placePaths(options);
    CCapture capture(options);
    if (!capture.prepare())
        return 1;
    if (!options.verbose)
        silenceStandardOutput();
    hostLeaveSignalsToHost();
    hostSetFrameFilter([&capture](long long frame) { return capture.wantFrame(frame); });
    const int status =
        hostRunHeadless(options.rate, [&capture](const unsigned char *rgba, int width, int height) {
            capture.onFrame(rgba, width, height);
        });
    hostSetFrameFilter(nullptr);
    return capture.finish(status);
}

int main(int argc, char **argv)
{
    // A file-size limit then fails the write ("File too large"), which is
    // reported and cleaned up as any other failed write.
    signal(SIGXFSZ, SIG_IGN);
    try {
        return capture(argc, argv);
    } catch (...) {
        // Thrown through the capture, whose outputs removed their parts.
        say(whatFailed(std::current_exception()));
        return 1;
    }
}
