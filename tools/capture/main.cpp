// fjolbar-capture: runs the unchanged demo on a virtual clock with no display
// and no sound, and writes frames, a contact sheet or a video, with progress
// on the standard error stream.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/host.h"
#include "tools/capture/capture.h"
#include "tools/capture/data_folder.h"
#include "tools/capture/interrupt.h"
#include "tools/capture/options.h"

namespace {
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

int main(int argc, char **argv)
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
    // From here a signal only asks for a stop, which cleans up.
    installInterruptHandlers();
    CDataFolder data;
    if (!data.use(options, error)) {
        say(error);
        return 1;
    }
    CCapture capture(options);
    if (!capture.prepare())
        return 1;
    if (!options.verbose)
        silenceStandardOutput();
    hostLeaveSignalsToHost();
    hostSetFrameFilter([&capture](long long frame) { return capture.wantFrame(frame); });
    const int status = hostRunHeadless(options.rate, [&capture](const unsigned char *rgba, int width, int height) {
        capture.onFrame(rgba, width, height);
    });
    hostSetFrameFilter(nullptr);
    return capture.finish(status);
}
