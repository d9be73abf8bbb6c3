// Command line of fjolbar-capture: one table of options makes both the parser
// and --help.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"
#include "scenes/staging.h"
#include "tools/capture/video.h"

struct SCaptureOptions {
    std::vector<double> times;  // demo times to write as PNG, ascending
    std::string outDir = ".";   // where the --at frames go
    std::string framesDir;      // every frame as a numbered PNG
    bool overwrite = false;     // the frames folder may hold an earlier run's frames
    SFrameRate rate = {60, 1};
    int width = kFrameWidth;  // size of written pictures and video
    int height = kFrameHeight;
    std::string videoPath;  // whole timeline (or up to `until`) as video
    EContainer container = EContainer::Mp4;
    bool lossless = false;  // FFV1 and FLAC in Matroska instead of H.264 and AAC
    std::string sheetPath;  // the --at frames side by side in one PNG
    double until = -1.0;    // stop the video and frames here; negative: end of the timeline
    std::string dataDir;    // the data set, when it is not ./data
    bool verbose = false;   // the demo's JPEG report and where the time went
    bool help = false;
    bool listMoments = false;  // print the timeline instead of capturing
};

// One option: its name, the name of its value (null for a switch), its lines
// of --help ('\n' between them) and what it does: a switch sets `flag`, a
// name is kept in `text`, anything else is read by `apply`.
struct SCaptureOption {
    const char *name;
    const char *value;
    const char *help;
    bool SCaptureOptions::*flag = nullptr;
    std::string SCaptureOptions::*text = nullptr;
    bool (*apply)(SCaptureOptions &options, const std::string &value, std::string &error) = nullptr;
};

// False with a message in `error` when the command line cannot be used.
bool parseCaptureOptions(int argc, char **argv, SCaptureOptions &options, std::string &error);

// --help, made from the table.
std::string captureUsage();
