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
void leadNote(SMix &m, double t, double length, int note, float gain);
// Bell from two-operator FM, for the credits' entrances.
void chime(SMix &m, double t, int note, float gain);
