// The track's sample rate: the generator writes the track at it and the demo
// opens its sound at it.
#pragma once

const int kSampleRate = 44100;
