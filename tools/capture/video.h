// Video of a capture: frames piped to the ffmpeg program, with the track.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"
#include "tools/capture/child.h"

struct SVideoSettings {
    std::string path;
    std::string audioPath;     // may be missing: the video is then silent
    SFrameRate rate = {60, 1};
    int frameWidth = 800;      // the frames handed over
    int frameHeight = 600;
    int width = 800;           // the video's picture
    int height = 600;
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
    // One frame, RGBA, bottom row first. Handed over row by row from the top,
    // straight from the frame: no copy and no flip filter in ffmpeg.
    bool writeFrame(const unsigned char *rgba);
    // Ends the stream and waits for ffmpeg to finish the file; false with
    // ffmpeg's own last error line in `error`.
    bool close(std::string &error);

    long long frames = 0;

private:
    static std::vector<std::string> arguments(const SVideoSettings &settings, bool withAudio);

    SVideoSettings settings;
    CChildProcess child;
    std::vector<struct iovec> rows;
};
