// The ffmpeg command line for each kind of video, and frames handed to it.
#include "tools/capture/video.h"

#include <strings.h>
#include <sys/stat.h>

#include "platform/letterbox.h"

const char *const kVideoProgram = "ffmpeg";
const char *const kVideoPackage = "ffmpeg";

namespace {
bool fileExists(const std::string &path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool endsWith(const std::string &text, const char *end)
{
    const size_t length = std::char_traits<char>::length(end);
    return text.size() > length && strcasecmp(text.c_str() + text.size() - length, end) == 0;
}

std::string text(long long value)
{
    return std::to_string(value);
}

// Scaled with a Lanczos filter into the letterbox rectangle, black around it.
// The H.264 file is 4:2:0 in the HD colour matrix, converted here and tagged
// so that players show the colours as drawn.
std::string videoFilter(const SVideoSettings &s)
{
    const SLetterbox box = letterboxRect(s.frameWidth, s.frameHeight, s.width, s.height);
    std::string filter;
    const bool scaled = box.width != s.frameWidth || box.height != s.frameHeight;
    if (scaled || !s.lossless) {
        filter = "scale=";
        if (scaled)
            filter += text(box.width) + ":" + text(box.height) + ":flags=lanczos";
        if (!s.lossless)
            filter += std::string(scaled ? ":" : "") + "out_color_matrix=bt709:out_range=tv,format=yuv420p";
    }
    if (box.width != s.width || box.height != s.height)
        filter += (filter.empty() ? "" : ",") + std::string("pad=") + text(s.width) + ":" + text(s.height) +
                  ":" + text(box.x) + ":" + text(box.y) + ":black";
    return filter;
}
}  // namespace

bool containerOf(const std::string &path, EContainer &container)
{
    const struct {
        const char *ending;
        EContainer container;
    } kEndings[] = {{".mp4", EContainer::Mp4}, {".mov", EContainer::Mov}, {".mkv", EContainer::Matroska}};
    for (const auto &e : kEndings) {
        if (endsWith(path, e.ending)) {
            container = e.container;
            return true;
        }
    }
    return false;
}

std::vector<std::string> CVideoWriter::arguments(const SVideoSettings &s, bool withAudio)
{
    std::vector<std::string> a = {kVideoProgram,
                                  "-nostdin",
                                  "-hide_banner",
                                  "-nostats",
                                  "-loglevel",
                                  "error",
                                  "-y",
                                  "-f",
                                  "rawvideo",
                                  "-pix_fmt",
                                  "rgba",
                                  "-video_size",
                                  text(s.frameWidth) + "x" + text(s.frameHeight),
                                  "-framerate",
                                  text(s.rate.num) + "/" + text(s.rate.den),
                                  "-i",
                                  "pipe:0"};
    // "file:" keeps a name that starts with '-' or holds a ':' a plain file.
    if (withAudio)
        a.insert(a.end(), {"-i", "file:" + s.audioPath, "-map", "0:v", "-map", "1:a", "-shortest"});
    const std::string filter = videoFilter(s);
    if (!filter.empty())
        a.insert(a.end(), {"-vf", filter});
    if (s.lossless) {
        // Every frame a key frame, checksummed slices: an archive that
        // survives damage and can be cut anywhere.
        a.insert(a.end(), {"-c:v", "ffv1", "-level", "3", "-g", "1", "-slices", "4", "-slicecrc", "1",
                           "-pix_fmt", "bgr0"});
        if (withAudio)
            a.insert(a.end(), {"-c:a", "flac"});
    } else {
        // Quality 18 looks like the frames themselves. Preset and threads are
        // chosen for the 2-core software-rendered case, where the encoder
        // competes with the renderer for the same cores: ultrafast costs 5 ms
        // of CPU a frame against superfast's 7.5, for files 1.3 times larger,
        // and two encoder threads leave the renderer more of the machine than
        // x264's default of one and a half per core.
        a.insert(a.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-crf", "18", "-threads", "2",
                           "-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709",
                           "-color_trc", "bt709", "-color_range", "tv"});
        if (withAudio)
            a.insert(a.end(), {"-c:a", "aac", "-b:a", "192k"});
    }
    // The index at the front, so that playing can start while downloading.
    if (s.container == EContainer::Mp4)
        a.insert(a.end(), {"-movflags", "+faststart", "-f", "mp4"});
    else if (s.container == EContainer::Mov)
        a.insert(a.end(), {"-movflags", "+faststart", "-f", "mov"});
    else
        a.insert(a.end(), {"-f", "matroska"});
    a.push_back("file:" + s.path);
    return a;
}

bool CVideoWriter::open(const SVideoSettings &s, std::string &error)
{
    settings = s;
    audio = fileExists(s.audioPath);
    if (!child.start(arguments(s, audio), CChildProcess::EPipe::ToStdin, error))
        return false;
    rows.resize(static_cast<size_t>(s.frameHeight));
    return true;
}

bool CVideoWriter::writeFrame(const unsigned char *rgba)
{
    const size_t rowBytes = static_cast<size_t>(settings.frameWidth) * 4;
    const int height = settings.frameHeight;
    for (int y = 0; y < height; ++y) {
        rows[y].iov_base = const_cast<unsigned char *>(rgba + static_cast<size_t>(height - 1 - y) * rowBytes);
        rows[y].iov_len = rowBytes;
    }
    if (!child.write(rows.data(), height))
        return false;
    ++frames;
    return true;
}

bool CVideoWriter::close(std::string &error)
{
    if (!child.running())
        return false;
    if (child.finish())
        return true;
    error = child.wasEndedAfterStop() ? "" : child.lastErrorLine();
    if (child.wasEndedAfterStop())
        error = "it " + child.howItEnded();
    else if (error.empty())
        error = "it " + child.howItEnded() +
                (child.exitedWith(255) ? ", as it does when a signal stops it" : " without saying why");
    return false;
}
