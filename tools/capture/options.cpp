// Parsing fjolbar-capture's command line, and its --help, from one table.
#include "tools/capture/options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <sstream>

#include "app/timeline.h"

namespace {
// The bound on both --size sides; applySize's message spells out 7680 too, so the two must change
// together.
const int kLargestSide = 7680;
// Where the help text of each option starts.
const size_t kHelpColumn = 20;

// The part of captureUsage that comes before the option lines.
const char *const kUsageHead =
    "usage: fjolbar-capture [options]     (run in the folder that holds data/)\n"
    "Runs the demo on a virtual clock, with no window and no sound, and writes\n"
    "what the options ask for. Progress goes to the standard error stream; Ctrl-C\n"
    "stops early and keeps what was made, with a playable video.\n"
    "\n";

// The whole text must be used up: "1.5s" is refused, as are "inf" and "nan" through isfinite.
// errno is cleared first because strtod sets it only on a range error. Leading spaces are
// accepted, since strtod skips them.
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
    // Nine digits at most keeps the value below 10^9, so stoll cannot overflow and the value fits
    // an int later.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return true;
}

bool applyTimes(SCaptureOptions &options, const std::string &list, std::string &error)
{
    // Each --at appends to the times of an earlier --at; `before` checks that this one added at
    // least one.
    std::stringstream in(list);
    std::string item;
    std::vector<double> &times = options.times;
    const size_t before = times.size();
    // "1,,2" yields an empty item, which parseNumber refuses; a trailing comma, as in "1,2,",
    // yields no item and passes.
    while (std::getline(in, item, ',')) {
        double t;
        if (!parseNumber(item, t) || t < 0.0 || t > kTimelineEnd) {
            std::ostringstream range;
            range << kTimelineEnd;
            error = "--at: '" + item + "' is not a demo time between 0 and " + range.str();
            return false;
        }
        times.push_back(t);
    }
    // An empty list, as in --at "", gives getline no item at all.
    if (times.size() == before) {
        error = "--at: no times given";
        return false;
    }
    // Sorted and with duplicates removed: "--at 3,1 --at 1" leaves {1, 3}.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return true;
}

bool applyRate(SCaptureOptions &options, const std::string &text, std::string &error)
{
    const size_t slash = text.find('/');
    long long num = 0;
    long long den = 1;
    const bool ok = slash == std::string::npos
                        ? parseCount(text, num)
                        : parseCount(text.substr(0, slash), num) && parseCount(text.substr(slash + 1), den);
    // num < den means below 1 fps and num > 1000 * den means above 1000; 0 is refused through num
    // < den. 60000/1001, about 59.94, passes.
    if (!ok || den == 0 || num < den || num > 1000 * den) {
        error = "--fps: '" + text +
                "' is not a frame rate between 1 and 1000 written as a whole number or a ratio "
                "such as 60000/1001";
        return false;
    }
    // Reduced to lowest terms: 120/2 is kept as 60/1.
    const long long common = std::gcd(num, den);
    options.rate = {num / common, den / common};
    return true;
}

bool applySize(SCaptureOptions &options, const std::string &text, std::string &error)
{
    const size_t x = text.find('x');
    long long w = 0;
    long long h = 0;
    // Both sides must lie between 16 and kLargestSide; a missing 'x', as in "1920", is refused
    // too.
    if (x == std::string::npos || !parseCount(text.substr(0, x), w) || !parseCount(text.substr(x + 1), h) ||
        w < 16 || h < 16 || w > kLargestSide || h > kLargestSide) {
        error = "--size: '" + text + "' is not WIDTHxHEIGHT with sides from 16 to 7680, such as 1920x1080";
        return false;
    }
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
    return true;
}

bool applyVideo(SCaptureOptions &options, const std::string &path, std::string &error)
{
    // The path's ending decides the container, which checkCombination reads for the --lossless
    // rule.
    if (!containerOf(path, options.container)) {
        error = "--video: '" + path + "' does not end in .mp4, .mov or .mkv, the containers it writes";
        return false;
    }
    options.videoPath = path;
    return true;
}

bool applyUntil(SCaptureOptions &options, const std::string &value, std::string &error)
{
    // Only positive values pass; this check sets no upper bound against the timeline's end.
    if (!parseNumber(value, options.until) || options.until <= 0.0) {
        error = "--until: '" + value + "' is not a positive demo time";
        return false;
    }
    return true;
}

// A table entry is one of three kinds, tried in order: a bool flag member, its own apply function,
// or a text member.
bool apply(const SCaptureOption &option, SCaptureOptions &options, const std::string &value,
           std::string &error)
{
    if (option.flag) {
        // A flag ignores `value`; parseCaptureOptions has already refused a value joined to it.
        options.*option.flag = true;
        return true;
    }
    if (option.apply)
        return option.apply(options, value, error);
    // An empty name would quietly mean the current folder.
    if (value.empty()) {
        error = std::string(option.name) + ": an empty name";
        return false;
    }
    // A repeated text option keeps the last value: "--out a --out b" leaves outDir as "b".
    options.*option.text = value;
    return true;
}

// Constant, so that it is there before any dynamic initialisation: the
// command line is read before the demo's static objects are built.
constexpr SCaptureOption kOptions[] = {
    {"--video", "FILE",
     "the timeline as video with the track: H.264 and AAC in MP4,\n"
     "ready to upload (needs the ffmpeg program); FILE.mov and\n"
     "FILE.mkv give those containers",
     nullptr, nullptr, applyVideo},
    {"--lossless", nullptr, "with --video: FFV1 and FLAC in Matroska (FILE.mkv), an archive",
     &SCaptureOptions::lossless},
    {"--frames", "DIR",
     "every frame as DIR/000000.png, DIR/000001.png, ...;\n"
     "frame k shows demo time k / fps",
     nullptr, &SCaptureOptions::framesDir},
    {"--overwrite", nullptr, "with --frames: replace the frames an earlier run left in DIR",
     &SCaptureOptions::overwrite},
    {"--at", "T1,T2,...", "the frames nearest these demo times, as DIR/tSSS.mmm.png", nullptr, nullptr,
     applyTimes},
    {"--out", "DIR", "where the --at frames go (default: the current folder)", nullptr,
     &SCaptureOptions::outDir},
    {"--sheet", "FILE.png", "with --at: those frames side by side in one picture", nullptr,
     &SCaptureOptions::sheetPath},
    {"--until", "T", "stop the video and frames at demo time T (default: the end)", nullptr, nullptr,
     applyUntil},
    {"--fps", "RATE", "frames per second: 60 (default), 30, 50, 60000/1001, ...", nullptr, nullptr,
     applyRate},
    {"--size", "WxH",
     "size of the video and pictures (default 800x600); the demo's\n"
     "800 x 600 picture is scaled, 4:3 kept, with black bars",
     nullptr, nullptr, applySize},
    {"--data", "DIR", "the data set to show (default: data/ in the current folder)", nullptr,
     &SCaptureOptions::dataDir},
    {"--verbose", nullptr,
     "also the demo's own report on the standard output, and\n"
     "where the time went",
     &SCaptureOptions::verbose},
    {"--list-moments", nullptr,
     "the timeline on the standard output: its moments, its scenes\n"
     "and the README picture's times, one per line",
     &SCaptureOptions::listMoments},
    {"--help", nullptr, "this text", &SCaptureOptions::help},
};

// Names are compared exactly, so "--Video" or "--vid" is unknown.
const SCaptureOption *findOption(const std::string &name)
{
    for (const SCaptureOption &option : kOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

// What no single option can check: how they go together.
bool checkCombination(const SCaptureOptions &options, std::string &error)
{
    // The rules are checked in this order and only the first one that fails is reported.
    if (options.times.empty() && options.videoPath.empty() && options.framesDir.empty())
        error = "nothing to capture: give --video, --frames or --at";
    else if (!options.sheetPath.empty() && options.times.empty())
        error = "--sheet needs --at";
    else if (options.lossless && options.videoPath.empty())
        error = "--lossless needs --video";
    else if (options.overwrite && options.framesDir.empty())
        error = "--overwrite needs --frames";
    // Matroska is what holds FFV1 and FLAC; a name that says otherwise would mislead.
    else if (options.lossless && options.container != EContainer::Matroska)
        error = "--lossless writes Matroska: name the video FILE.mkv";
    // 4:2:0 video halves the colour planes, so H.264 needs even sides.
    else if (!options.videoPath.empty() && !options.lossless &&
             (options.width % 2 != 0 || options.height % 2 != 0))
        error = "--size: the video needs an even width and height";
    return error.empty();
}
}  // namespace

bool parseCaptureOptions(int argc, char **argv, SCaptureOptions &options, std::string &error)
{
    error.clear();
    for (int i = 1; i < argc; i++) {
        // Only a bare "-h" stands for --help; other short forms are unknown.
        std::string name = argv[i] == std::string("-h") ? "--help" : argv[i];
        std::string value;
        const size_t equals = name.find('=');
        // "=" splits only arguments starting with "--": "--fps=30" gives name "--fps" and value
        // "30". "--data=" gives an empty value, which apply refuses.
        const bool joined = name.compare(0, 2, "--") == 0 && equals != std::string::npos;
        if (joined) {
            value = name.substr(equals + 1);
            name.erase(equals);
        }
        const SCaptureOption *option = findOption(name);
        if (!option) {
            error = "unknown option '" + std::string(argv[i]) + "'";
            return false;
        }
        if (!option->value && joined) {
            error = name + " takes no value";
            return false;
        }
        // The next argument is taken as the value even when it looks like an option: "--out
        // --video" sets outDir to "--video".
        if (option->value && !joined) {
            if (i + 1 >= argc) {
                error = name + ": a value is missing";
                return false;
            }
            value = argv[++i];
        }
        if (!apply(*option, options, value, error))
            return false;
        // Parsing stops here: later arguments, even unknown ones, are never read, and the
        // combination is not checked, so "--help --bogus" succeeds.
        if (options.help || options.listMoments)
            return true;
    }
    return checkCombination(options, error);
}

std::string captureUsage()
{
    std::string usage = kUsageHead;
    for (const SCaptureOption &option : kOptions) {
        // The option's name, with its value's placeholder when it takes one.
        std::string head =
            std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        std::istringstream lines(option.help);
        std::string line;
        while (std::getline(lines, line)) {
            // Pads to column 20, or adds one space when the head is longer: "  --sheet FILE.png"
            // (18 characters) gets two spaces. A continuation line has an empty head, so it gets
            // 20 spaces.
            head.resize(std::max(kHelpColumn, head.size() + 1), ' ');
            usage += head + line + "\n";
            head.clear();
        }
    }
    return usage;
}
