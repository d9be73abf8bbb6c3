// The FSOUND_ calls of the demo, on every platform: samples decoded whole into
// memory, mixed here into the blocks the platform's output asks for, each
// channel placed where the counter says it must be heard (platform/playout.h).
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/fsound.h"
#include "platform/playout.h"
#include "platform/sound_output.h"

struct FSOUND_SAMPLE {
    std::vector<int16_t> frames;  // interleaved stereo at the output's rate
};

namespace {
const float kLayerVersion = 3.61f;
const int kChannels = 2;

// A channel: the sample it plays and where in it the counter says the output
// stands.
struct SVoice {
    FSOUND_SAMPLE *sample = nullptr;
    CPlayout playout{1, 1};
    bool playing = false;
};

// `lock` guards the samples and channels against the output's thread.
struct SFrontEnd {
    bool open = false;
    CSoundOutput *output = nullptr;
    int rate = 0;
    float version = -1.0f;  // a host's override when not negative
    std::vector<FSOUND_SAMPLE *> samples;
    std::vector<SVoice> voices;
    std::mutex lock;
};

SFrontEnd &sound()
{
    // Never destroyed: the demo's static destructors call FSOUND_Close.
    static SFrontEnd *state = new SFrontEnd;
    return *state;
}

int64_t trackFrames(const FSOUND_SAMPLE *sample)
{
    return static_cast<int64_t>(sample->frames.size() / kChannels);
}

bool isLoaded(const SFrontEnd &state, const FSOUND_SAMPLE *sample)
{
    for (const FSOUND_SAMPLE *loaded : state.samples) {
        if (loaded == sample)
            return true;
    }
    return false;
}

// The channel asked for, or the first free one for FSOUND_FREE; -1 if none.
int chooseVoice(const SFrontEnd &state, int channel)
{
    const int count = static_cast<int>(state.voices.size());
    if (channel != FSOUND_FREE)
        return channel >= 0 && channel < count ? channel : -1;
    for (int i = 0; i < count; ++i) {
        if (!state.voices[i].playing)
            return i;
    }
    return -1;
}
}  // namespace

void soundOverrideVersion(float version)
{
    sound().version = version;
}

float FSOUND_GetVersion()
{
    const float override = sound().version;
    return override >= 0.0f ? override : kLayerVersion;
}

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags)
{
    (void)flags;  // output flags of the original library; the output picks its own
    SFrontEnd &state = sound();
    if (state.open)
        return 1;
    if (mixRate <= 0 || maxChannels <= 0)
        return 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        state.rate = mixRate;
        state.voices.assign(maxChannels, SVoice{});
    }
    // The output may ask for its first block before this returns.
    state.output = soundOpenOutput(mixRate);
    state.open = state.output != nullptr;
    return state.open ? 1 : 0;
}

FSOUND_SAMPLE *FSOUND_Sample_Load(int index, const char *name, unsigned int mode, int memLength)
{
    (void)index;  // always a free slot (-1)
    (void)mode;
    (void)memLength;  // names are always file paths
    SFrontEnd &state = sound();
    if (!state.open || !name)
        return nullptr;
    FSOUND_SAMPLE *sample = new FSOUND_SAMPLE;
    if (!soundDecode(name, state.rate, sample->frames)) {
        delete sample;
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(state.lock);
    state.samples.push_back(sample);
    return sample;
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE *sample)
{
    SFrontEnd &state = sound();
    if (!state.open || !sample)
        return -1;
    const int64_t origin = soundCounter();
    int chosen = -1;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        chosen = isLoaded(state, sample) ? chooseVoice(state, channel) : -1;
        if (chosen < 0)
            return -1;
        SVoice &voice = state.voices[chosen];
        voice.sample = sample;
        voice.playout = CPlayout(soundCounterFrequency(), state.rate);
        voice.playout.start(origin);
        voice.playing = true;
    }
    state.output->start();
    return chosen;
}

signed char FSOUND_StopSound(int channel)
{
    SFrontEnd &state = sound();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.open || channel < 0 || channel >= static_cast<int>(state.voices.size()))
        return 0;
    state.voices[channel].playing = false;
    return 1;
}

void FSOUND_Close()
{
    SFrontEnd &state = sound();
    if (!state.open)
        return;
    // The output's thread ends first: nothing mixes the samples any more.
    state.output->close();
    delete state.output;
    state.output = nullptr;
    std::lock_guard<std::mutex> guard(state.lock);
    state.voices.clear();
    for (FSOUND_SAMPLE *sample : state.samples)
        delete sample;
    state.samples.clear();
    state.open = false;
}

void soundFill(int16_t *out, int frames, double aheadFrames)
{
    SFrontEnd &state = sound();
    std::lock_guard<std::mutex> guard(state.lock);
    std::memset(out, 0, sizeof(int16_t) * kChannels * frames);
    const int64_t now = soundCounter();
    const double pictureLatency = soundPictureLatency();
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
