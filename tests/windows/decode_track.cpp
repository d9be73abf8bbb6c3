// Decodes an MP3 the way the Windows sound layer does (ACM) and writes the
// interleaved 16-bit samples, raw, for the comparison with the Linux decode.
// usage: decode_track IN.mp3 OUT.raw
#include <cstdio>

#include "platform/windows/mp3.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: decode_track IN.mp3 OUT.raw\n");
        return 2;
    }
    SPcm pcm;
    if (!decodeMp3File(argv[1], pcm)) {
        std::fprintf(stderr, "decode_track: %s: not decoded\n", argv[1]);
        return 1;
    }
    FILE *out = std::fopen(argv[2], "wb");
    const size_t count = pcm.samples.size();
    const bool written = out && std::fwrite(pcm.samples.data(), sizeof(int16_t), count, out) == count;
    if (!out || std::fclose(out) != 0 || !written) {
        std::perror(argv[2]);
        return 1;
    }
    std::printf("%d Hz, %d channels, %zu frames\n", pcm.rate, pcm.channels, count / pcm.channels);
    return 0;
}
