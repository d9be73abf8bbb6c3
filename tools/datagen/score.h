// The arrangement, bar by bar: what plays in each bar and how, the chords and
// the lead's phrases, and the accents that become the demo's flash times.
#pragma once

#include <vector>

#include "tools/datagen/beatgrid.h"

enum class EBassStyle { Held, Quarters, OffbeatEighths, RollingSixteenths };

// One bar of the arrangement. Beat masks hold bit n for beat n of the bar.
struct SBarPlan {
    int bar;
    ESection section;
    int beats;     // 4, or fewer for a short bar
    int chord[4];  // MIDI notes of the bar's chord, root first
    unsigned kickBeats;
    bool snare, hats, hats16, openHats, claps, toms;
    bool pad, bass, arp, stabs, chime;
    // Each scene brings a voice of its own: the spheres a shaker, the tunnel
    // a ride's bell, the corridor a clave, the greetings a bell over the
    // chord, the finale's glow a lead with bite.
    bool shaker, ride, clave, sparkle;
    float leadBite;  // 0..1
    EBassStyle bassStyle;
    float padBright;      // 0..1, the pad filter's opening
    unsigned crashBeats;  // a crash on these beats
    unsigned flashBeats;  // the demo flashes on these beats, each one a crash or a snare
    unsigned hitBeats;    // crashes that land as a cut does: louder, with a boom under them
    unsigned hushBeats;   // a short hush before these beats
    int riserBeats;       // a noise sweep over the bar's first beats up to the next hit, 0 none
    bool snareRoll;       // sixteenth snares growing over the bar
    int fillBeat;         // a tom fill of four sixteenths on this beat, -1 none
    const int *lead;      // eight eighth-note steps of the lead (0 rests, -1 holds), or null
    bool leadDoubled;     // the lead also an octave up
    const int *counter;   // two half notes of a counter-melody under the lead, or null
    float levelDb;        // the section's level in the mix
};

SBarPlan planBar(int bar);

inline bool onBeat(unsigned mask, int beat)
{
    return (mask >> beat) & 1u;
}

// The arpeggio's note on sixteenth s of a bar.
int arpNote(const SBarPlan &p, int s);
// The bell's note struck on sixteenth s of a bar, 0 for none.
int sparkleNote(const SBarPlan &p, int s);

// The notes heard on one sixteenth of a bar as the arrangement plays them:
// the pad's chord, the arpeggio, the stabs, the lead (and its octave), the
// counter-melody, the bell over the chord and the lead's first echo, the
// only one loud enough to be heard as a note.
struct SSounding {
    int note;
    const char *part;
};
std::vector<SSounding> soundingNotes(int bar, int sixteenth);

// The flash times: every flashed beat inside the timeline, sorted.
std::vector<double> flashTimes();
