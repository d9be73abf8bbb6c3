// Plays the score: each bar's plan turned into notes and hits in the mix.
#pragma once

#include <vector>

#include "tools/datagen/mix.h"

// The track is played in two halves on two threads: the rhythm section (drums
// and bass), and the harmony and the melody.
enum class EParts { Rhythm, Harmony };

void playBar(SMix &m, int bar, EParts parts);
// The mix's level at every sample, from each section's level, stepping at the
// bars where it changes.
std::vector<float> levelCurve(size_t samples);
