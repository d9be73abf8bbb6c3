// What the FSOUND_ front end needs of Windows: waveOut, the demo's counter,
// the picture's latency and the track decoded through ACM (mp3.cpp).
#include <cstdint>
#include <memory>
#include <vector>

#include <windows.h>

#include "platform/sound_output.h"
#include "platform/windows/clock.h"
#include "platform/windows/mp3.h"
#include "platform/windows/waveout.h"

namespace {
// Stereo at `rate`, whatever the file held: the nearest earlier frame.
void toOutputFormat(const SPcm &pcm, int rate, std::vector<int16_t> &frames)
{
    const int64_t inFrames = static_cast<int64_t>(pcm.samples.size()) / pcm.channels;
    const int64_t outFrames = inFrames * rate / pcm.rate;
    frames.resize(static_cast<size_t>(outFrames * 2));
    for (int64_t i = 0; i < outFrames; ++i) {
        const int64_t from = i * pcm.rate / rate;
        for (int c = 0; c < 2; ++c)
            frames[2 * i + c] = pcm.samples[from * pcm.channels + (pcm.channels == 1 ? 0 : c)];
    }
}
}  // namespace

CSoundOutput *soundOpenOutput(int rate)
{
    if (waveOutGetNumDevs() == 0)
        return nullptr;
    std::unique_ptr<CWaveOutput> output(new CWaveOutput);
    return output->open(rate) ? output.release() : nullptr;
}

int64_t soundCounter()
{
    return layerCounterNow();
}

int64_t soundCounterFrequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

double soundPictureLatency()
{
    return layerFrameLatency();
}

bool soundDecode(const char *path, int rate, std::vector<int16_t> &frames)
{
    SPcm pcm;
    if (!decodeMp3File(path, pcm) || pcm.rate <= 0 || pcm.channels <= 0)
        return false;
    toOutputFormat(pcm, rate, frames);
    return true;
}
