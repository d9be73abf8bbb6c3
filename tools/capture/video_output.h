// The --video output: frames piped to ffmpeg, which writes a temporary file
// beside the final name; the file is read back and takes its name only when
// it holds every frame written.
#pragma once

#include <string>

#include "tools/capture/options.h"
#include "tools/capture/video.h"
#include "tools/output/whole_file.h"

class CVideoOutput {
public:
    CVideoOutput(const SCaptureOptions &options, const char *audioPath);

    // Before the first frame: ffmpeg and ffprobe are installed and the
    // folder takes the file. False with the reason in `error`.
    bool prepare(std::string &error);
    // One frame, RGBA, bottom row first; false with the reason when ffmpeg
    // cannot take it.
    bool take(const unsigned char *rgba, std::string &error);
    // Lets ffmpeg finish, checks the file and names it; with no frame taken
    // there is no file. False with the reason, and no file, on failure.
    bool finish(std::string &error);
    // The capture failed elsewhere: no file.
    void abandon();

    long long frames() const { return writer.frames; }
    const std::string &path() const { return file.path(); }

private:
    bool fail();

    SVideoSettings settings;
    bool broken = false;  // said why once; no file
    CWholeFile file;
    CVideoWriter writer;
};
