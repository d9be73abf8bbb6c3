// A finished video read back by ffprobe before it takes its final name: it
// opens, it has its streams, and it holds the frames that were written.
#pragma once

#include <string>

#include "platform/host.h"

// The program that reads a video back (in the ffmpeg package).
extern const char *const kProbeProgram;

// False with what is wrong in `error`.
bool checkVideo(const std::string &path, long long frames, SFrameRate rate, bool withAudio,
                std::string &error);
