// fjolbar-capture: runs the unchanged demo on a virtual clock with no display
// and no sound, and writes frames, a contact sheet or a video, with progress
// on the standard error stream.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "tools/capture/capture.h"
#include "tools/capture/data_folder.h"
#include "tools/capture/interrupt.h"
#include "tools/capture/options.h"

namespace {
// Built before SDataFirst below uses it: same priority, earlier in the file.
__attribute__((init_priority(102))) CDataFolder g_data;

// The data set is settled before the demo's static objects read from it,
// from the command line as the kernel keeps it; a command line that does not
// parse is left to main to refuse.
struct SDataFirst {
    SDataFirst()
    {
        std::ifstream file("/proc/self/cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::istringstream parts(line);
        for (std::string arg; std::getline(parts, arg, '\0');)
            args.push_back(arg);
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(&arg[0]);
        SCaptureOptions options;
        std::string error;
        if (!parseCaptureOptions(static_cast<int>(argv.size()), argv.data(), options, error) || options.help)
            return;
        if (!g_data.use(options, error)) {
            say(error);
            std::exit(1);
        }
    }
};
// After the standard streams are safe (101), before the demo's objects.
__attribute__((init_priority(102))) SDataFirst g_dataFirst;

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
