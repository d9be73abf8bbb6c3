// The Windows build's sound, checked against the Linux layer's decode of the
// same track (SDL2_mixer, exactly as platform/fsound.cpp loads it).
//   sound_check decode TRACK WINDOWS.raw   the ACM decode starts at the same
//                                         frame (offset 0, correlation >= 0.999)
//   sound_check capture WINDOWS.raw CAPTURE.raw [UNTIL]  what reached the
//                                         device, underrun silence removed, is
//                                         the Windows decode of the track from
//                                         its start to at least UNTIL seconds
//   sound_check pace OUT.raw               copies 16-bit stereo at 44.1 kHz from
//                                         the standard input in real time
// Samples are 16-bit stereo, interleaved, raw.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

namespace {
using Frames = std::vector<int16_t>;  // interleaved stereo

bool readRaw(const char *path, Frames &frames)
{
    FILE *file = std::fopen(path, "rb");
    if (!file) {
        std::perror(path);
        return false;
    }
    int16_t chunk[8192];
    size_t got;
    while ((got = std::fread(chunk, sizeof(int16_t), 8192, file)) > 0)
        frames.insert(frames.end(), chunk, chunk + got);
    std::fclose(file);
    frames.resize(frames.size() / 2 * 2);
    return true;
}

bool decodeLikeLinux(const char *track, Frames &frames)
{
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
        std::fprintf(stderr, "sound_check: no SDL audio: %s\n", SDL_GetError());
        return false;
    }
    Mix_Chunk *chunk = Mix_LoadWAV(track);
    if (!chunk) {
        std::fprintf(stderr, "sound_check: %s: %s\n", track, Mix_GetError());
        return false;
    }
    const int16_t *samples = reinterpret_cast<const int16_t *>(chunk->abuf);
    frames.assign(samples, samples + chunk->alen / sizeof(int16_t));
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_Quit();
    return true;
}

size_t frameCount(const Frames &f)
{
    return f.size() / 2;
}

// Pearson correlation of a's and b's first `count` samples, b shifted by `shift` frames.
double correlation(const Frames &a, const Frames &b, long shift, size_t count)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        const long j = static_cast<long>(i) + 2 * shift;
        if (j < 0 || static_cast<size_t>(j) >= b.size() || i >= a.size())
            continue;
        const double x = a[i], y = b[j];
        sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y;
        ++n;
    }
    if (n == 0)
        return 0;
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

int checkDecode(const char *track, const char *windowsRaw)
{
    Frames linux, windows;
    if (!decodeLikeLinux(track, linux) || !readRaw(windowsRaw, windows))
        return 1;
    // The first 1.25 s decide the offset; a tag or a codec delay
    // would show as a shift of hundreds or thousands of frames.
    const size_t window = std::min<size_t>(2 * 441000, std::min(linux.size(), windows.size()));
    long best = 0;
    double bestCorrelation = -2;
    for (long shift = -4800; shift <= 4800; ++shift) {
        const double c = correlation(linux, windows, shift, window / 8);
        if (c > bestCorrelation)
            bestCorrelation = c, best = shift;
    }
    const double whole = correlation(linux, windows, 0, std::min(linux.size(), windows.size()));
    int largest = 0;
    for (size_t i = 0; i < std::min(linux.size(), windows.size()); ++i)
        largest = std::max(largest, std::abs(linux[i] - windows[i]));
    std::printf("Linux decode %zu frames, Windows decode %zu frames; best offset %ld frames; "
                "correlation at offset 0 over the whole track %.6f; largest difference %d LSB\n",
                frameCount(linux), frameCount(windows), best, whole, largest);
    const bool ok = best == 0 && whole >= 0.999;
    std::printf("%s\n", ok ? "ok" : "FAIL: the Windows decode is shifted or differs");
    return ok ? 0 : 1;
}

Frames withoutSilentFrames(const Frames &f)
{
    Frames out;
    out.reserve(f.size());
    for (size_t i = 0; i + 1 < f.size(); i += 2)
        if (f[i] || f[i + 1])
            out.push_back(f[i]), out.push_back(f[i + 1]);
    return out;
}

bool sameFrame(const Frames &a, size_t i, const Frames &b, size_t j)
{
    return a[2 * i] == b[2 * j] && a[2 * i + 1] == b[2 * j + 1];
}

// Where frames i and i + 1 of `heard` stand in `track` within two seconds of
// `near`, or -1.
long findNear(const Frames &heard, size_t i, const Frames &track, size_t near)
{
    const size_t frames = frameCount(track), reach = 2 * 44100;
    const size_t from = near > reach ? near - reach : 0, to = std::min(frames - 1, near + reach);
    for (size_t k = from; k < to; ++k)
        if (sameFrame(heard, i, track, k) && sameFrame(heard, i + 1, track, k + 1))
            return static_cast<long>(k);
    return -1;
}

int checkCapture(const char *decodeRaw, const char *captureRaw, double until)
{
    Frames decoded, captured;
    if (!readRaw(decodeRaw, decoded) || !readRaw(captureRaw, captured))
        return 1;
    // Silent frames of the track go too, so both sides lose the same ones.
    const Frames track = withoutSilentFrames(decoded);
    const Frames heard = withoutSilentFrames(captured);
    const size_t heardFrames = frameCount(heard), trackFrames = frameCount(track);
    std::printf("captured %.2f s, %.2f s of it with sound; the track has %.2f s with sound\n",
                frameCount(captured) / 44100.0, heardFrames / 44100.0, trackFrames / 44100.0);
    if (heardFrames < 2 || trackFrames < 2) {
        std::printf("FAIL: nothing but silence reached the device\n");
        return 1;
    }
    // Walk the capture along the track. Where the layer moved to the frame
    // the counter asked for (a stretch, a skip back or ahead), the walk
    // resumes there; a frame that is nowhere near is not the track's.
    size_t equal = 0, breaks = 0, foreign = 0, j = 0;
    long largestJump = 0;
    for (size_t i = 0; i + 1 < heardFrames && j + 1 < trackFrames; ++i, ++j) {
        if (sameFrame(heard, i, track, j)) {
            ++equal;
            continue;
        }
        const long k = findNear(heard, i, track, j);
        if (k < 0) {
            ++foreign;
            continue;
        }
        ++breaks;
        if (std::labs(k - static_cast<long>(j)) > std::labs(largestJump))
            largestJump = k - static_cast<long>(j);
        j = static_cast<size_t>(k);
        ++equal;
    }
    const bool startsAtTheStart = sameFrame(heard, 0, track, 0);
    std::printf("first frame with sound %s the track's first; %zu frames equal the track's where "
                "they stand, %zu not the track's; %zu moves to the counter's frame, the largest %+.1f ms; "
                "the capture ends at %.2f s of the track\n",
                startsAtTheStart ? "is" : "is NOT", equal, foreign, breaks, largestJump / 44.1, j / 44100.0);
    // Wine may leave a stray frame where it ran dry; one in 100000 at most.
    const bool ok = startsAtTheStart && foreign * 100000 <= heardFrames && j / 44100.0 >= until;
    std::printf("%s\n", ok ? "ok" : "FAIL: the samples that reached the device are not the track's");
    return ok ? 0 : 1;
}

// A sound device with a real clock for ALSA's file plugin, whose own null
// device takes samples as fast as they come.
int pace(const char *outPath)
{
    FILE *out = std::fopen(outPath, "wb");
    if (!out) {
        std::perror(outPath);
        return 1;
    }
    // A pipe of one page: the writer is held to the reader's pace within 23 ms.
    fcntl(0, F_SETPIPE_SZ, 4096);
    const int kBytesPerTick = 44100 * 4 / 200;  // 5 ms
    std::vector<char> buffer(kBytesPerTick);
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        next += std::chrono::milliseconds(5);
        std::this_thread::sleep_until(next);
        size_t have = 0;
        while (have < buffer.size()) {
            const ssize_t got = read(0, buffer.data() + have, buffer.size() - have);
            if (got <= 0)
                break;
            have += static_cast<size_t>(got);
        }
        if (have > 0 && std::fwrite(buffer.data(), 1, have, out) != have) {
            std::perror(outPath);
            return 1;
        }
        if (have < buffer.size())
            break;
    }
    if (std::fclose(out) != 0) {
        std::perror(outPath);
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "decode" && argc == 4)
        return checkDecode(argv[2], argv[3]);
    if (mode == "capture" && (argc == 4 || argc == 5))
        return checkCapture(argv[2], argv[3], argc == 5 ? std::atof(argv[4]) : 0.0);
    if (mode == "pace" && argc == 3)
        return pace(argv[2]);
    std::fprintf(stderr, "usage: sound_check decode TRACK WINDOWS.raw | capture WINDOWS.raw CAPTURE.raw "
                         "[UNTIL] | pace OUT.raw\n");
    return 2;
}
