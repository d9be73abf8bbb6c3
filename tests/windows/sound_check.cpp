// The Windows build's sound, checked against the Linux layer's decode of the
// same track (exactly as the Linux build's FSOUND_Sample_Load loads it).
//   sound_check decode TRACK WINDOWS.raw   the ACM decode starts at the same
//                                         frame (offset 0, correlation >= 0.999)
//   sound_check capture WINDOWS.raw CAPTURE.raw [UNTIL]  what reached the
//                                         device, underrun silence removed,
//                                         begins with the Windows decode's first
//                                         second and ends past UNTIL s of it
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

#include "platform/sound_output.h"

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
    if (!soundDecode(track, 44100, frames)) {
        std::fprintf(stderr, "sound_check: %s does not decode\n", track);
        return false;
    }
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

const size_t kBlock = 441;  // 10 ms
// The track's loudness is taken at every 1/kFine of a block: placed in whole
// blocks, a drum hit could fall between two places and the best of them
// look like another passage.
const size_t kFine = 10;

// The loudness of 10 ms windows of a stereo stream (RMS of L + R), one
// starting every 1/`perBlock` of 10 ms.
std::vector<double> envelope(const Frames &f, size_t perBlock)
{
    std::vector<double> out;
    for (size_t k = 0;; ++k) {
        const size_t start = k * kBlock / perBlock;
        if (start + kBlock > frameCount(f))
            break;
        double sum = 0;
        for (size_t i = start; i < start + kBlock; ++i) {
            const double x = f[2 * i] + f[2 * i + 1];
            sum += x * x;
        }
        out.push_back(std::sqrt(sum / kBlock));
    }
    return out;
}

// Where the loudness of got[from, from + n) (whole blocks) stands best in
// `track` (kFine places a block) between places `lo` and `hi`, and how well
// (correlation).
long placeIn(const std::vector<double> &got, size_t from, size_t n, const std::vector<double> &track, long lo,
             long hi, double &best)
{
    best = -2;
    long at = lo;
    const long last = static_cast<long>(track.size()) - static_cast<long>((n - 1) * kFine) - 1;
    for (long k = std::max(0L, lo); k <= std::min(hi, last); ++k) {
        double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
        for (size_t i = 0; i < n; ++i) {
            const double x = got[from + i], y = track[k + i * kFine];
            sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y;
        }
        const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
        const double r = va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
        if (r > best)
            best = r, at = k;
    }
    return at;
}

int checkCapture(const char *decodeRaw, const char *captureRaw, double until)
{
    Frames decoded, captured;
    if (!readRaw(decodeRaw, decoded) || !readRaw(captureRaw, captured))
        return 1;
    const Frames heard = withoutSilentFrames(captured);
    std::printf("captured %.2f s, %.2f s of it with sound; the track is %.2f s\n",
                frameCount(captured) / 44100.0, frameCount(heard) / 44100.0, frameCount(decoded) / 44100.0);
    // What must hold whatever the device's clock: the sound that reached it
    // begins with the track's first second and ends past `until` of it, by
    // loudness in 10 ms steps.
    const std::vector<double> got = envelope(heard, 1), track = envelope(decoded, kFine);
    const size_t kSecond = 100;
    if (got.size() < 2 * kSecond || track.size() < kSecond * kFine) {
        std::printf("FAIL: less than two seconds of sound reached the device\n");
        return 1;
    }
    double firstMatch, lastMatch;
    const double kPlacesPerSecond = 100.0 * kFine;
    const long first = placeIn(got, 0, kSecond, track, 0, 20 * kFine, firstMatch);
    // The last two seconds: more than the moves within them can blur.
    const long last = placeIn(got, got.size() - 2 * kSecond, 2 * kSecond, track, 0,
                              static_cast<long>(track.size()), lastMatch);
    const double end = last / kPlacesPerSecond + 2.0;
    std::printf("its first second is the track's from %.3f s (correlation %.3f); its last two the track's "
                "up to %.3f s (correlation %.3f)\n",
                first / kPlacesPerSecond, firstMatch, end, lastMatch);
    // 0.7: the layer's moves to the counter's frame, many on Wine's device,
    // blur the loudness; what counts is where in the track it stands.
    const bool ok = firstMatch >= 0.7 && lastMatch >= 0.7 && end >= until;
    std::printf("%s\n", ok ? "ok" : "FAIL: the track did not reach the device from its start to its end");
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
