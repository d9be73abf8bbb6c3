// Sound output through SDL's audio, where no sound server answers: ALSA
// straight to the card, or a driver asked for by name (SDL_AUDIODRIVER). SDL
// does not tell its latency; what it holds before the block it asks for is
// taken as one more buffer of the size it chose, and the card's own latency
// beyond that is not known.
#include <alsa/asoundlib.h>

#include <cstring>

#include "platform/linux/outputs.h"

namespace {
// 46 ms: a stall of SDL's audio thread longer than this underruns the card,
// after which the next block resumes where the counter says. Not measured:
// this machine has no card to play it on.
const int kBufferFrames = 2048;

// SDL stands in with drivers that play nowhere: unless someone asked for one
// by name, that is no device, and the demo must run silent.
bool isUnwantedStandIn(const char *driver)
{
    const char *asked = SDL_getenv("SDL_AUDIODRIVER");
    if (asked && *asked)
        return false;
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
}

// ALSA reports every card it does not find on stderr; on a machine without
// one that is the normal case, and the demo just runs silent.
void quietAlsa(const char *, int, const char *, int, const char *, ...)
{
}
}  // namespace

void CSdlOutput::fill(void *self, Uint8 *stream, int bytes)
{
    const int frames = bytes / static_cast<int>(2 * sizeof(int16_t));
    soundFill(reinterpret_cast<int16_t *>(stream), frames, static_cast<CSdlOutput *>(self)->aheadFrames_);
}

bool CSdlOutput::open(int rate)
{
    snd_lib_error_set_handler(quietAlsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained;
    if (!isUnwantedStandIn(SDL_GetCurrentAudioDriver()))
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    aheadFrames_ = obtained.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void CSdlOutput::close()
{
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
