// Command line of fjolbar-capture.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

struct SCaptureOptions {
    std::vector<double> times;   // demo times to write as PNG, ascending
    std::string outDir = ".";    // where the --at frames go
    std::string framesDir;       // every frame as a numbered PNG
    SFrameRate rate = {60, 1};
    int width = 800;             // size of written pictures and video
    int height = 600;
    std::string videoPath;       // whole timeline (or up to `until`) as video
    bool lossless = false;       // FFV1 and FLAC in Matroska instead of H.264 and AAC in MP4
    std::string sheetPath;       // the --at frames side by side in one PNG
    double until = -1.0;         // stop the video and frames here; negative: end of the timeline
    bool verbose = false;        // the demo's JPEG report and where the time went
    bool help = false;
};

// False with a message in `error` when the command line cannot be used.
bool parseCaptureOptions(int argc, char **argv, SCaptureOptions &options, std::string &error);

extern const char *const kCaptureUsage;
