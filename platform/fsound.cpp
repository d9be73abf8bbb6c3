// The FSOUND_ calls of the demo: samples decoded whole into memory, mixed by
// the layer itself into the output, each channel placed where the counter
// says it must be heard (platform/playout.h).
#include <cstring>
#include <vector>

#include "platform/fsound.h"
#include "platform/linux/layer.h"

struct FSOUND_SAMPLE {
    std::vector<int16_t> frames;  // interleaved stereo at the output's rate
};

namespace {
const float kLayerVersion = 3.61f;
const int kChannels = 2;
const int64_t kCounterFrequency = 1000000000;

SSound &sound()
{
    return layer().sound;
}

int64_t trackFrames(const FSOUND_SAMPLE *sample)
{
    return static_cast<int64_t>(sample->frames.size() / kChannels);
}
}  // namespace

float FSOUND_GetVersion()
{
    const float override = layerSettings().soundVersion;
    return override >= 0.0f ? override : kLayerVersion;
}

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags)
{
    (void)flags;  // output flags of the original library; the output picks its own
    SSound &state = sound();
    if (state.open)
        return 1;
    if (!layerSettings().soundOutput || mixRate <= 0 || maxChannels <= 0)
        return 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.rate = mixRate;
        state.voices.assign(maxChannels, SVoice{});
    }
    // A driver asked for by name is SDL's to open; otherwise the sound
    // server, whose latency is known, before SDL's own choice. A server that
    // is there but does not answer would hang SDL's own attempt at it too.
    const char *asked = SDL_getenv("SDL_AUDIODRIVER");
    const bool named = asked && *asked;
    const EPulseOpen pulse = named ? EPulseOpen::NoServer : layerPulseOpen(mixRate);
    if (pulse == EPulseOpen::NoAnswer)
        return 0;
    if (pulse == EPulseOpen::NoServer && !layerSdlSoundOpen(mixRate))
        return 0;
    state.open = true;
    return 1;
}

FSOUND_SAMPLE *FSOUND_Sample_Load(int index, const char *name, unsigned int mode, int memLength)
{
    (void)index;  // always a free slot (-1)
    (void)mode;
    (void)memLength;  // names are always file paths
    SSound &state = sound();
    if (!state.open || !name)
        return nullptr;
    FSOUND_SAMPLE *sample = new FSOUND_SAMPLE;
    if (!layerDecodeMp3(name, state.rate, sample->frames)) {
        delete sample;
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(state.lock);
    state.samples.push_back(sample);
    return sample;
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE *sample)
{
    SSound &state = sound();
    if (!state.open || !sample)
        return -1;
    const int64_t origin = layerRealCounter();
    int chosen = -1;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        bool known = false;
        for (FSOUND_SAMPLE *loaded : state.samples)
            known = known || loaded == sample;
        if (!known)
            return -1;
        const int count = static_cast<int>(state.voices.size());
        if (channel == FSOUND_FREE) {
            for (int i = 0; i < count && chosen < 0; ++i)
                chosen = state.voices[i].playing ? -1 : i;
        } else if (channel >= 0 && channel < count) {
            chosen = channel;
        }
        if (chosen < 0)
            return -1;
        SVoice &voice = state.voices[chosen];
        voice.sample = sample;
        voice.playout = CPlayout(kCounterFrequency, state.rate);
        voice.playout.start(origin);
        voice.playing = true;
    }
    if (state.pulse)
        layerPulseRestart();
    return chosen;
}

signed char FSOUND_StopSound(int channel)
{
    SSound &state = sound();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.open || channel < 0 || channel >= static_cast<int>(state.voices.size()))
        return 0;
    state.voices[channel].playing = false;
    return 1;
}

void FSOUND_Close()
{
    SSound &state = sound();
    if (!state.open)
        return;
    // The output's thread ends first: nothing mixes the samples any more.
    layerPulseClose();
    layerSdlSoundClose();
    std::lock_guard<std::mutex> guard(state.lock);
    state.voices.clear();
    for (FSOUND_SAMPLE *sample : state.samples)
        delete sample;
    state.samples.clear();
    state.open = false;
}

void layerSoundFill(int16_t *out, int frames, double aheadFrames)
{
    SSound &state = sound();
    std::lock_guard<std::mutex> guard(state.lock);
    std::memset(out, 0, sizeof(int16_t) * kChannels * frames);
    const int64_t now = layerRealCounter();
    const double pictureLatency = layer().frameLatency.seconds();
    for (SVoice &voice : state.voices) {
        if (!voice.playing)
            continue;
        const int64_t length = trackFrames(voice.sample);
        // Heard when the picture of the same moment is seen.
        voice.playout.delay(pictureLatency);
        const SPlayoutBlock block = voice.playout.next(now, aheadFrames, frames);
        playoutMix(voice.sample->frames.data(), length, kChannels, block, out, frames);
        // Over once its last frame has been handed out: the channel is free.
        if (block.position + frames * block.step >= length)
            voice.playing = false;
    }
}
