// What the FSOUND_ front end needs of Linux: the output (the sound server,
// else SDL's audio), the layer's counter and the picture's latency.
#include <memory>

#include "platform/linux/layer.h"
#include "platform/linux/outputs.h"

namespace {
const int64_t kCounterFrequency = 1000000000;
}  // namespace

CSoundOutput *soundOpenOutput(int rate)
{
    if (!layerSettings().soundOutput)
        return nullptr;
    // A driver asked for by name is SDL's to open; otherwise the sound
    // server, whose latency is known, before SDL's own choice. A server that
    // is there but does not answer would hang SDL's own attempt at it too.
    const char *asked = SDL_getenv("SDL_AUDIODRIVER");
    if (!asked || !*asked) {
        std::unique_ptr<CPulseOutput> pulse(new CPulseOutput);
        const EPulseOpen opened = pulse->open(rate);
        if (opened != EPulseOpen::NoServer)
            return opened == EPulseOpen::Opened ? pulse.release() : nullptr;
    }
    std::unique_ptr<CSdlOutput> sdl(new CSdlOutput);
    return sdl->open(rate) ? sdl.release() : nullptr;
}

int64_t soundCounter()
{
    return layerRealCounter();
}

int64_t soundCounterFrequency()
{
    return kCounterFrequency;
}

double soundPictureLatency()
{
    return layer().frameLatency.seconds();
}
