// Video of a capture: frames piped to the ffmpeg program, with the track.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"
#include "scenes/staging.h"
#include "tools/capture/child.h"

// The container follows the file's name: .mp4, .mov or .mkv.
enum class EContainer { Mp4, Mov, Matroska };
// False for any other ending.
bool containerOf(const std::string &path, EContainer &container);

struct SVideoSettings {
    std::string path;  // where ffmpeg writes (any name: the container is given)
    EContainer container = EContainer::Mp4;
    std::string audioPath;  // may be missing: the video is then silent
    SFrameRate rate = {60, 1};
    int frameWidth = kFrameWidth;  // the frames handed over
    int frameHeight = kFrameHeight;
    int width = kFrameWidth;  // the video's picture
    int height = kFrameHeight;
    bool lossless = false;
};

// The program that writes the video, and the Debian package that has it.
extern const char *const kVideoProgram;
extern const char *const kVideoPackage;

class CVideoWriter {
public:
    // Starts ffmpeg; false with a message in `error`.
    bool open(const SVideoSettings &settings, std::string &error);
    bool isOpen() const { return child.running(); }
    // Whether the track was found and goes into the video.
    bool hasAudio() const { return audio; }
    // One frame, RGBA, bottom row first. Handed over row by row from the top,
    // straight from the frame: no copy and no flip filter in ffmpeg.
    bool writeFrame(const unsigned char *rgba);
    // Ends the stream and waits for ffmpeg to finish the file; false with
    // ffmpeg's own last error line, or how it ended, in `error`.
    bool close(std::string &error);
    // ffmpeg's last error line even when it exited with status 0 (it does so
    // after failing to write the trailer, for one).
    std::string lastErrorLine() const { return child.lastErrorLine(); }

    long long frames = 0;

private:
    static std::vector<std::string> arguments(const SVideoSettings &settings, bool withAudio);

    SVideoSettings settings;
    bool audio = false;
    CChildProcess child;
    std::vector<struct iovec> rows;
};
