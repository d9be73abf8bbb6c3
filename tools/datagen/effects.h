// The effects after the instruments: a ping-pong delay and a small reverb
// that return into the dry bus, and the master that turns the mix into the
// track.
#pragma once

#include <vector>

#include "tools/datagen/mix.h"
#include "tools/datagen/synth.h"

// Echoes of the delay bus `echo` seconds apart, bounced left then right, into
// the dry bus; some of them feed the reverb.
void pingPongDelay(SMix &m, double echo);
// A Schroeder reverb of the reverb bus into the dry bus, one thread a channel.
void reverberate(SMix &m);
// The dry bus, its highs lifted, times `level` (a gain per sample), faded out from the finale's
// fade to the end of the track, with no DC offset.
SStereo master(const SMix &m, const std::vector<float> &level);
