// Drums from noise and swept sines, and the noise sweep that builds into a
// hit. Each plays one hit starting at demo time t into the mix.
#pragma once

#include "tools/datagen/mix.h"

// A silent kick still ducks the pads and the bass: the harmony's half of the
// track is played without the drums but needs their pumping.
void kick(SMix &m, double t, float gain, bool audible = true);
void snare(SMix &m, double t, float gain, float pan = 0.05f);
void clap(SMix &m, double t, float gain);
void hat(SMix &m, double t, float gain, float length, float pan);
// Short, bright and off the beat: the track's 3-6 kHz presence.
void shaker(SMix &m, double t, float gain, float pan);
// A ride's bell: metal ringing in the presence band, a dry tick over it.
void ride(SMix &m, double t, float gain, float pan);
// A wooden click around 2.5 kHz.
void clave(SMix &m, double t, float gain, float pan);
void crash(SMix &m, double t, float gain);
void tom(SMix &m, double t, float gain, float pitch, float pan);
// Band-passed noise sweeping up from `from`, cut off just before `to`, where
// the hit it builds into stands alone.
void riser(SMix &m, double from, double to, float gain);
