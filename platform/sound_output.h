// What the one FSOUND_ front end (platform/fsound.cpp) needs of a platform:
// an output that plays 16-bit stereo and asks for each block (a back end),
// the demo's counter, the picture's latency and an MP3 decoder. Each platform
// defines the functions below; the front end defines soundFill.
#pragma once

#include <cstdint>
#include <vector>

// A device or sound server, open and playing silence until a channel plays.
// Its own thread calls soundFill whenever it takes the next block.
class CSoundOutput {
public:
    virtual ~CSoundOutput() = default;
    // A channel starts: what the output still holds is dropped, so that the
    // track is heard from its start rather than after the silence before it.
    virtual void start() = 0;
    // Ends the output's thread: no soundFill once this returns. Idempotent.
    virtual void close() = 0;
};

// The platform's output at `rate`, interleaved stereo, already playing; null
// when there is none (the demo then runs silent).
CSoundOutput *soundOpenOutput(int rate);
// The counter the demo's clock reads, and its ticks per second.
int64_t soundCounter();
int64_t soundCounterFrequency();
// How long the demo's frames take from their clock reading to the screen, s.
double soundPictureLatency();
// A whole MP3 file as interleaved 16-bit stereo at `rate`; false when it
// does not open or decode.
bool soundDecode(const char *path, int rate, std::vector<int16_t> &frames);

// The front end's: mixes every playing channel into `frames` interleaved
// stereo frames, the block the output takes next, whose first frame will be
// heard `aheadFrames` frames from now. Called on the output's thread.
void soundFill(int16_t *out, int frames, double aheadFrames);
// What FSOUND_GetVersion reports instead of its own version; a negative
// value restores it (a host's seam).
void soundOverrideVersion(float version);
