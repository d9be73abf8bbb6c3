// An MP3 file decoded whole through the system's ACM MP3 codec.
#pragma once

#include <cstdint>
#include <vector>

struct SPcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

struct SMp3Format {
    int rate;
    int channels;
    int bitrate;  // bits per second of the first frame
};

// The format of the first of two consecutive MPEG audio layer III frames
// after any ID3v2 tag; false when the bytes hold no such frames.
bool findMp3Format(const std::vector<unsigned char> &bytes, SMp3Format &format);

// False for a file that does not open, holds no MP3 frames or does not decode.
bool decodeMp3File(const char *path, SPcm &pcm);
