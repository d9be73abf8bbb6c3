// Parsing fjolbar-capture's command line.
#include "tools/capture/options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <sstream>

const char *const kCaptureUsage =
    "usage: fjolbar-capture [options]     (run in the folder that holds data/)\n"
    "Runs the demo on a virtual clock, with no window and no sound, and writes\n"
    "what the options ask for. Progress goes to the standard error stream; Ctrl-C\n"
    "stops early and keeps what was made, with a playable video.\n"
    "\n"
    "  --video FILE      the timeline as video with the track: H.264 and AAC in MP4,\n"
    "                    ready to upload (needs the ffmpeg program)\n"
    "  --lossless        with --video: FFV1 and FLAC in Matroska (FILE.mkv), an archive\n"
    "  --frames DIR      every frame as DIR/000000.png, DIR/000001.png, ...;\n"
    "                    frame k shows demo time k / fps\n"
    "  --at T1,T2,...    the frames nearest these demo times, as DIR/tSSS.mmm.png\n"
    "  --out DIR         where the --at frames go (default: the current folder)\n"
    "  --sheet FILE.png  with --at: those frames side by side in one picture\n"
    "  --until T         stop the video and frames at demo time T (default: the end)\n"
    "  --fps RATE        frames per second: 60 (default), 30, 50, 60000/1001, ...\n"
    "  --size WxH        size of the video and pictures (default 800x600); the demo's\n"
    "                    800 x 600 picture is scaled, 4:3 kept, with black bars\n"
    "  --verbose         also the demo's own report on the standard output, and\n"
    "                    where the time went\n"
    "  --help            this text\n";

namespace {
// The timeline ends just after 149.8 s; a little slack for the last frame.
const double kLastTime = 150.0;
const int kLargestSide = 7680;

bool parseNumber(const std::string &text, double &value)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

// Digits only: no sign, no space, nothing after.
bool parseCount(const std::string &text, long long &value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return true;
}

bool parseTimes(const std::string &list, std::vector<double> &times, std::string &error)
{
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        double t;
        if (!parseNumber(item, t) || t < 0.0 || t > kLastTime) {
            error = "--at: '" + item + "' is not a demo time between 0 and 150";
            return false;
        }
        times.push_back(t);
    }
    if (times.empty()) {
        error = "--at: no times given";
        return false;
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return true;
}

bool parseRate(const std::string &text, SFrameRate &rate, std::string &error)
{
    const size_t slash = text.find('/');
    long long num = 0;
    long long den = 1;
    const bool ok = slash == std::string::npos
                        ? parseCount(text, num)
                        : parseCount(text.substr(0, slash), num) && parseCount(text.substr(slash + 1), den);
    if (!ok || den == 0 || num < den || num > 1000 * den) {
        error = "--fps: '" + text +
                "' is not a frame rate between 1 and 1000 written as a whole number or a ratio "
                "such as 60000/1001";
        return false;
    }
    const long long common = std::gcd(num, den);
    rate = {num / common, den / common};
    return true;
}

bool parseSize(const std::string &text, int &width, int &height, std::string &error)
{
    const size_t x = text.find('x');
    long long w = 0;
    long long h = 0;
    if (x == std::string::npos || !parseCount(text.substr(0, x), w) ||
        !parseCount(text.substr(x + 1), h) || w < 16 || h < 16 || w > kLargestSide || h > kLargestSide) {
        error = "--size: '" + text + "' is not WIDTHxHEIGHT with sides from 16 to 7680, such as 1920x1080";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool endsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

bool parseCaptureOptions(int argc, char **argv, SCaptureOptions &options, std::string &error)
{
    error.clear();
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        }
        if (arg == "--lossless") {
            options.lossless = true;
            continue;
        }
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = arg + ": a value is missing";
            return false;
        }
        const std::string value = argv[++i];
        if (arg == "--at") {
            if (!parseTimes(value, options.times, error))
                return false;
        } else if (arg == "--out") {
            options.outDir = value;
        } else if (arg == "--frames") {
            options.framesDir = value;
        } else if (arg == "--fps") {
            if (!parseRate(value, options.rate, error))
                return false;
        } else if (arg == "--size") {
            if (!parseSize(value, options.width, options.height, error))
                return false;
        } else if (arg == "--video") {
            options.videoPath = value;
        } else if (arg == "--sheet") {
            options.sheetPath = value;
        } else if (arg == "--until") {
            if (!parseNumber(value, options.until) || options.until <= 0.0) {
                error = "--until: '" + value + "' is not a positive demo time";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (options.times.empty() && options.videoPath.empty() && options.framesDir.empty()) {
        error = "nothing to capture: give --video, --frames or --at";
        return false;
    }
    if (!options.sheetPath.empty() && options.times.empty()) {
        error = "--sheet needs --at";
        return false;
    }
    if (options.lossless && options.videoPath.empty()) {
        error = "--lossless needs --video";
        return false;
    }
    // Matroska is what holds FFV1 and FLAC; a name that says otherwise would mislead.
    if (options.lossless && !endsWith(options.videoPath, ".mkv")) {
        error = "--lossless writes Matroska: name the video FILE.mkv";
        return false;
    }
    // 4:2:0 video halves the colour planes, so H.264 needs even sides.
    if (!options.videoPath.empty() && !options.lossless &&
        (options.width % 2 != 0 || options.height % 2 != 0)) {
        error = "--size: the video needs an even width and height";
        return false;
    }
    return true;
}
