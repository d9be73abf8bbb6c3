// The rhythm section and the harmony on two threads, summed, then the
// effects and the master.
#include "tools/datagen/synth.h"

#include <thread>

#include "tools/datagen/arrangement.h"
#include "tools/datagen/drums.h"
#include "tools/datagen/effects.h"

SStereo renderTrack()
{
    SMix rhythm, harmony;
    std::thread second([&harmony] {
        for (int bar = 0; bar < kBarCount; ++bar)
            playBar(harmony, bar, EParts::Harmony);
    });
    // A swell into the first downbeat as the logo fades in.
    riser(rhythm, 0.0, barTime(0), 0.25f);
    for (int bar = 0; bar < kBarCount; ++bar)
        playBar(rhythm, bar, EParts::Rhythm);
    second.join();
    rhythm.absorb(harmony);
    // Echoes three eighths apart at the finale's tempo, where they are heard most.
    pingPongDelay(rhythm, kEchoSeconds);
    reverberate(rhythm);
    return master(rhythm, levelCurve(rhythm.total));
}
