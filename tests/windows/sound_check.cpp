// The Windows build's sound, checked against the Linux layer's decode of the
// same track (SDL2_mixer, exactly as platform/fsound.cpp loads it).
//   sound_check decode TRACK WINDOWS.raw   the ACM decode starts at the same
//                                         frame (offset 0, correlation >= 0.999)
//   sound_check capture WINDOWS.raw CAPTURE.raw [UNTIL]  what reached the
//                                         device, underrun silence removed, is
//                                         the Windows decode of the track, in
//                                         order from its start to UNTIL seconds,
//                                         give or take the layer's following
//                                         the counter (steps and moves)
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

// Normalised correlation of `length` frames (L + R) of a from ia and b from
// ib, every `stride`-th frame.
double blockCorrelation(const Frames &a, size_t ia, const Frames &b, long ib, size_t length,
                        size_t stride = 1)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
    for (size_t i = 0; i < length; i += stride, ++n) {
        const double x = a[2 * (ia + i)] + a[2 * (ia + i) + 1];
        const double y = b[2 * (ib + i)] + b[2 * (ib + i) + 1];
        sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y;
    }
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}

double rms(const Frames &a, size_t from, size_t length)
{
    double sum = 0;
    for (size_t i = 2 * from; i < 2 * (from + length); ++i)
        sum += static_cast<double>(a[i]) * a[i];
    return std::sqrt(sum / (2 * length));
}

// The best offset of block `i` of `heard` in `track` within `reach` of `expected`.
long bestOffset(const Frames &heard, size_t i, const Frames &track, long expected, long reach, size_t block,
                double &best)
{
    const long last = static_cast<long>(frameCount(track) - block);
    const long from = std::max(0L, expected - reach), to = std::min(last, expected + reach);
    // Far searches go every fourth frame first, then frame by frame near the best.
    const long coarse = reach > 64 ? 4 : 1;
    long at = expected;
    best = -2;
    for (long k = from; k <= to; k += coarse) {
        const double c = blockCorrelation(heard, i, track, k, block, coarse);
        if (c > best)
            best = c, at = k;
    }
    if (coarse > 1) {
        const long centre = at;
        best = -2;
        for (long k = std::max(0L, centre - coarse); k <= std::min(last, centre + coarse); ++k) {
            const double c = blockCorrelation(heard, i, track, k, block);
            if (c > best)
                best = c, at = k;
        }
    }
    return at;
}

int checkCapture(const char *decodeRaw, const char *captureRaw, double until)
{
    Frames decoded, captured;
    if (!readRaw(decodeRaw, decoded) || !readRaw(captureRaw, captured))
        return 1;
    const Frames heard = withoutSilentFrames(captured);
    const size_t heardFrames = frameCount(heard), trackFrames = frameCount(decoded);
    std::printf("captured %.2f s, %.2f s of it with sound; the track is %.2f s\n",
                frameCount(captured) / 44100.0, heardFrames / 44100.0, trackFrames / 44100.0);
    // Block by block, where in the track each piece of the capture stands:
    // near where the one before it ended, or, where the layer moved to the
    // counter's frame, anywhere within 0.2 s. A block that holds a move
    // matches neither side; it counts as the move's when a move follows it.
    const size_t kBlock = 512;
    const long kNear = 8, kFar = 8820;
    const double kMatch = 0.95, kQuiet = 30;  // correlation; RMS below which a block is not judged
    size_t blocks = 0, matched = 0, quiet = 0, moves = 0, unexplained = 0;
    long expected = 0;
    bool pendingMiss = false;
    double worst = 1.0, largestMove = 0;
    long firstAt = -1;
    for (size_t i = 0; i + kBlock <= heardFrames; i += kBlock, ++blocks) {
        double best;
        long at = bestOffset(heard, i, decoded, expected, kNear, kBlock, best);
        if (best < kMatch)
            at = bestOffset(heard, i, decoded, expected, kFar, kBlock, best);
        const bool moved = std::labs(at - expected) > kNear;
        if (rms(heard, i, kBlock) < kQuiet) {
            ++quiet;
        } else if (best >= kMatch) {
            ++matched;
            if (firstAt < 0)
                firstAt = at - static_cast<long>(i);
            if (moved && blocks > 0) {
                ++moves;
                if (std::labs(at - expected) > std::fabs(largestMove))
                    largestMove = at - expected;
            }
            if (pendingMiss && !moved)
                ++unexplained;
            pendingMiss = false;
            worst = std::min(worst, best);
        } else {
            unexplained += pendingMiss;
            pendingMiss = true;
        }
        expected = at + static_cast<long>(kBlock);
    }
    unexplained += pendingMiss;
    const size_t judged = blocks - quiet;
    std::printf("%zu of %zu blocks of 12 ms with sound match the track (correlation at least %.2f, the "
                "worst %.4f), %zu do not and hold no move, %zu are too quiet to judge; the first sound is "
                "track frame %ld; %zu moves to the counter's frame, the largest %+.1f ms; the capture "
                "ends at %.2f s of the track\n",
                matched, judged, kMatch, worst, unexplained, quiet, firstAt, moves, largestMove / 44.1,
                expected / 44100.0);
    // The layer's steps resample the track, so a block may fall short where
    // the step changes; a move back or ahead leaves a block of neither side.
    const bool ok = judged > 0 && firstAt >= 0 && firstAt < 4410 && matched * 100 >= judged * 98 &&
                    expected / 44100.0 >= until;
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
        // Late (the reader was not scheduled, or nothing came): go on from
        // now, never catch up in a burst, as a sound card would.
        if (std::chrono::steady_clock::now() - next > std::chrono::milliseconds(20))
            next = std::chrono::steady_clock::now();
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
