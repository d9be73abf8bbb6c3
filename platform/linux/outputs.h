// The sound back ends on Linux (platform/sound_output.h): PulseAudio's
// protocol (PulseAudio, or PipeWire's server for it), which tells its
// latency, and SDL's audio where no server runs. Each opens playing silence.
#pragma once

#include <SDL.h>

#include "platform/sound_output.h"

// The connection to a PulseAudio-protocol server (sound_pulse.cpp).
struct SPulseOutput;

enum class EPulseOpen {
    Opened,
    NoServer,  // nobody there: SDL's audio may be tried
    NoAnswer,  // a server that does not answer in time, or the user ended the demo meanwhile
};

class CPulseOutput : public CSoundOutput {
public:
    ~CPulseOutput() override { close(); }
    EPulseOpen open(int rate);
    void start() override;
    void close() override;

private:
    SPulseOutput *pulse_ = nullptr;
};

class CSdlOutput : public CSoundOutput {
public:
    ~CSdlOutput() override { close(); }
    // False when SDL has no device that plays anywhere.
    bool open(int rate);
    // Nothing to drop: SDL asks for each block just before it plays it.
    void start() override {}
    void close() override;

private:
    static void fill(void *self, Uint8 *stream, int bytes);
    SDL_AudioDeviceID device_ = 0;
    int aheadFrames_ = 0;  // what SDL holds before the block it asks for
};
