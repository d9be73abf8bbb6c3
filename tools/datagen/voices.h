// The pitched instruments: pad, bass, pluck, lead and bell. Each plays one
// note (or chord) from demo time t for `length` seconds, then its release.
#pragma once

#include "tools/datagen/mix.h"

// Three detuned saws per note, the outer two spread left and right; the
// filter opens with `bright` (0..1). Ducked under the kicks.
void padChord(SMix &m, double t, double length, const int *notes, int count, float bright, float gain);
// Saw and sub square through a plucked low-pass; ducked under the kicks.
void bassNote(SMix &m, double t, double length, int note, float gain, float bright);
// Plucked saw with a fast filter envelope, for the arpeggio and the stabs.
void pluck(SMix &m, double t, double length, int note, float gain, float pan, float bright, float send);
// Two detuned squares with delayed vibrato, into the delay and the reverb.
// `bite` (0..1) opens the filter and adds a saw's even harmonics: the
// finale's lead cuts through in the 3-6 kHz band.
void leadNote(SMix &m, double t, double length, int note, float gain, float bite = 0.0f);
// Bell from two-operator FM, for the credits' entrances.
void chime(SMix &m, double t, int note, float gain);
// A glassy bell, gone within an eighth: it rings into no other chord.
void sparkle(SMix &m, double t, int note, float gain, float pan);
