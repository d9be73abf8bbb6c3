// ffprobe's count of a video's packets and its duration, against what was written.
#include "tools/capture/video_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "tools/capture/child.h"

const char *const kProbeProgram = "ffprobe";

namespace {
// Audio is cut to the picture in whole codec frames (FLAC's last a tenth of
// a second) and containers round their times: this much either way, plus a
// frame, is the same length.
const double kDurationSlack = 0.25;

struct SProbe {
    long long videoPackets = -1;
    bool audio = false;
    double duration = -1.0;
};

bool probe(const std::string &path, SProbe &found, std::string &error)
{
    CChildProcess child;
    // Packets are counted by reading the file through, without decoding.
    if (!child.start({kProbeProgram, "-v", "error", "-count_packets", "-show_entries",
                      "stream=codec_type,nb_read_packets:format=duration", "-of", "default=nw=1",
                      "file:" + path},
                     CChildProcess::EPipe::FromStdout, error))
        return false;
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = child.read(buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    if (!child.finish()) {
        error = child.wasEndedAfterStop() ? "" : child.lastErrorLine();
        if (error.empty())
            error = std::string(kProbeProgram) + " " + child.howItEnded();
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    std::string type;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "codec_type")
            type = value;
        else if (key == "nb_read_packets" && type == "video")
            found.videoPackets = std::atoll(value.c_str());
        else if (key == "nb_read_packets" && type == "audio")
            found.audio = std::atoll(value.c_str()) > 0;
        else if (key == "duration")
            found.duration = std::atof(value.c_str());
    }
    return true;
}
}  // namespace

bool checkVideo(const std::string &path, long long frames, SFrameRate rate, bool withAudio,
                std::string &error)
{
    SProbe found;
    if (!probe(path, found, error)) {
        error = "the file does not open: " + error;
        return false;
    }
    const double length = static_cast<double>(frames) * rate.den / rate.num;
    char text[160];
    if (found.videoPackets != frames) {
        std::snprintf(text, sizeof text, "it holds %lld frames of the %lld written",
                      std::max(0LL, found.videoPackets), frames);
        error = text;
    } else if (withAudio && !found.audio) {
        error = "it has no sound";
    } else if (std::fabs(found.duration - length) >
               kDurationSlack + static_cast<double>(rate.den) / rate.num) {
        std::snprintf(text, sizeof text, "it lasts %.3f s, not the %.3f s of its frames", found.duration,
                      length);
        error = text;
    }
    return error.empty();
}
