// The sound back end on Windows: waveOut on the wave mapper (waveout.cpp).
#pragma once

#include "platform/sound_output.h"

struct SWaveOut;

class CWaveOutput : public CSoundOutput {
public:
    ~CWaveOutput() override { close(); }
    // False when there is no device, or it does not take 16-bit stereo at `rate`.
    bool open(int rate);
    void start() override;
    void close() override;

private:
    SWaveOut *out_ = nullptr;
};
