// The arrangement, section by section, and the flash times taken from the
// same accents. Every beat pinned to a moment of the timeline is a crash and
// a flash, so the picture's cuts and the drums meet.
#include "tools/datagen/score.h"

#include <algorithm>
#include <cmath>

namespace {

// Chords in A minor, voiced around middle C (MIDI 60).
const int kAm[4] = {57, 60, 64, 69}, kF[4] = {53, 57, 60, 65}, kC[4] = {48, 55, 60, 64};
const int kG[4] = {55, 59, 62, 67}, kDm[4] = {50, 57, 62, 65}, kE[4] = {52, 56, 59, 64};
const int kBb[4] = {46, 53, 58, 62};

// Lead phrases, one bar a row. A is the tunnel's theme over Dm F Am G; B
// answers it in the greetings, over F C G Am. No note of theirs is a semitone
// from the chord under it, nor from the one its echo falls on.
const int kPhraseA[8][8] = {{77, -1, -1, 74, -1, 69, 72, 77}, {77, -1, 79, -1, 72, -1, 69, -1},
                            {79, -1, -1, 76, -1, -1, 74, 76}, {74, -1, -1, -1, 71, -1, 67, -1},
                            {77, -1, -1, 81, -1, 77, 74, 77}, {77, -1, 79, -1, 81, -1, 84, -1},
                            {84, -1, 79, -1, 76, -1, 74, -1}, {71, -1, 74, -1, 71, -1, 69, -1}};
const int kPhraseB[8][8] = {{72, -1, 69, -1, 65, 67, -1, 69}, {67, -1, -1, -1, 64, -1, -1, -1},
                            {67, -1, 71, -1, 74, -1, 79, -1}, {76, -1, -1, -1, -1, 74, -1, 72},
                            {69, -1, 72, -1, 77, 74, -1, -1}, {72, -1, -1, -1, 67, -1, 69, 67},
                            {71, -1, 74, -1, 76, -1, 74, -1}, {71, -1, -1, -1, -1, -1, -1, -1}};
// The glow's own hook over Am F C G, a bar a row, then its answer. A note
// echoes three eighths later, so a bar's last three eighths hold only notes
// that sit well over the next chord too (D, G, A or the next chord's own).
const int kHook[8][8] = {{81, -1, 79, -1, 76, 79, -1, 74}, {77, -1, -1, 81, -1, 79, -1, 74},
                         {76, -1, 79, -1, 84, 81, -1, 79}, {79, -1, 74, -1, 83, 81, -1, -1},
                         {81, -1, 79, -1, 76, 79, 81, -1}, {77, -1, -1, 81, -1, 84, -1, 81},
                         {84, -1, 81, -1, 79, -1, 76, -1}, {74, -1, 79, 83, -1, 81, 79, -1}};
// The last bar's A, held over the final chord.
const int kFinalNote[8] = {81, -1, -1, -1, -1, -1, -1, -1};
// The glow's fourteen bars as rows of the hook.
const int kGlowLead[14] = {0, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 0, 5, 2};
// From the 134.5 s cut a counter-melody in half notes under the hook, over
// F C G Am F C: chord tones that climb to the end.
const int kGlowCounter[6][2] = {{69, 72}, {72, 67}, {71, 74}, {76, 72}, {77, 72}, {76, 79}};

// Sections that share one progression, which runs on from the first of them.
struct SHarmony {
    ESection from, to;
    std::vector<const int *> chords;  // a bar each
};
const SHarmony kHarmony[] = {
    {ESection::Intro, ESection::Intro, {kAm, kAm, kF, kF, kC, kC, kG, kG, kAm, kF, kC, kG}},
    {ESection::Spheres, ESection::Spheres, {kAm, kF, kC, kG, kF, kG, kAm, kAm}},
    {ESection::TunnelA, ESection::TunnelC, {kDm, kF, kAm, kG}},
    {ESection::BarrelsA, ESection::BarrelsB, {kAm, kAm, kBb, kE}},
    {ESection::Whiteout, ESection::Whiteout, {kF, kE}},
    {ESection::Greetings, ESection::Greetings, {kF, kC, kG, kAm, kF, kC, kG, kG}},
    {ESection::RoomOpening, ESection::RoomOpening, {kAm, kAm, kF, kF, kDm, kDm, kE, kE}},
    {ESection::Glow, ESection::Glow, {kAm, kF, kC, kG, kAm, kF, kC, kG, kF, kC, kG, kAm, kF, kC}},
    {ESection::Outro, ESection::Outro, {kAm}},
};

int firstBarOf(ESection section)
{
    int bar = 0;
    while (sectionOfBar(bar) != section)
        ++bar;
    return bar;
}

const int *chordOf(ESection section, int bar)
{
    for (const SHarmony &h : kHarmony)
        if (section >= h.from && section <= h.to)
            return h.chords[size_t(bar - firstBarOf(h.from)) % h.chords.size()];
    return kAm;
}

const unsigned kDownbeat = 1u, kEveryBeat = 0xfu, kHalfTime = 0x5u;

// i counts the bars from the section's first.
void planIntro(SBarPlan &p, int i)
{
    p.pad = true;
    p.padBright = 0.3f + 0.04f * i;
    p.bass = i >= 4;
    p.bassStyle = i < 8 ? EBassStyle::Held : EBassStyle::Quarters;
    p.hats = i >= 6;
    p.kickBeats = i < 8 ? 0 : i < 10 ? kHalfTime : kEveryBeat;
    p.arp = i >= 8;
    p.snare = i >= 10;
    p.chime = p.crashBeats != 0;  // the credits land with a bell
    if (i == 11) {
        p.fillBeat = 3;
        p.riserBeats = p.beats;
    }
}

void planSpheres(SBarPlan &p, int i)
{
    p.kickBeats = kEveryBeat;
    p.snare = p.hats = p.openHats = p.pad = p.bass = p.arp = true;
    p.bassStyle = EBassStyle::OffbeatEighths;
    p.shaker = true;
    p.padBright = 0.6f;
    p.crashBeats |= i == 4 ? kDownbeat : 0;
    p.fillBeat = i == 7 ? 3 : -1;
}

void planTunnel(SBarPlan &p, int i)
{
    const bool a = p.section == ESection::TunnelA, c = p.section == ESection::TunnelC;
    p.kickBeats = kEveryBeat;
    p.snare = p.hats16 = p.pad = p.bass = p.shaker = p.ride = true;
    p.bassStyle = EBassStyle::RollingSixteenths;
    p.claps = !a || i >= 4;
    // The first part's second phrase answers its first with the arpeggio, so
    // the tube does not loop one phrase, and runs as loud as the spheres did.
    p.arp = c || (a && i >= 4);
    p.stabs = c;
    // Each part adds a layer: toms and open hats with the lead, then the
    // lead an octave up as well.
    p.toms = p.openHats = !a;
    p.leadDoubled = c;
    p.padBright = a ? 0.45f + 0.05f * float(i % 4) : 0.7f;
    p.levelDb = c ? -1.5f : -1.0f;
    if (!a)
        p.lead = kPhraseA[i - 8];
    // Each four-bar phrase opens with a crash; the flashes follow the crashes.
    p.crashBeats |= i % 4 == 0 ? kDownbeat : 0;
    p.fillBeat = i % 4 == 3 ? 3 : -1;
    p.riserBeats = i == 15 ? p.beats : 0;
}

void planBarrels(SBarPlan &p, int i)
{
    p.kickBeats = kEveryBeat;
    p.bass = p.clave = true;
    p.bassStyle =
        p.section == ESection::BarrelsA ? EBassStyle::OffbeatEighths : EBassStyle::RollingSixteenths;
    if (p.section == ESection::BarrelsA) {
        // The pad from the first bar: under its hush the hit at the third
        // lands on a quiet bed, not on a silence the codec's pre-echo breaks.
        p.toms = p.hats = p.pad = true;
        p.padBright = 0.2f;
        p.levelDb = -1.5f;
        p.crashBeats |= i == 2 ? kDownbeat : 0;
        if (i == 4) {  // the jump: a fill, then the pushed hit on the last beat
            p.fillBeat = 2;
            p.riserBeats = 3;
            p.toms = false;
        }
        return;
    }
    p.snare = p.hats16 = p.openHats = p.pad = p.stabs = p.shaker = true;
    p.padBright = 0.5f;
    p.crashBeats |= i == 2 ? kDownbeat : 0;  // the phrase after the jump
}

void planWhiteout(SBarPlan &p, int i)
{
    p.kickBeats = kEveryBeat;
    p.bass = p.pad = p.hats16 = p.snareRoll = p.shaker = true;
    p.bassStyle = EBassStyle::RollingSixteenths;
    p.padBright = i == 0 ? 0.6f : 0.85f;
    p.riserBeats = p.beats;
}

void planGreetings(SBarPlan &p, int i)
{
    p.pad = p.arp = p.sparkle = true;
    p.padBright = 0.55f;
    p.lead = kPhraseB[i];
    // A breakdown: the drums out (but for the hits and the last bar's fill)
    // and the bed lower, so the room's build has somewhere to rise from.
    p.bass = p.shaker = i >= 2;
    p.bassStyle = EBassStyle::Held;
    p.levelDb = -2.5f;
    p.crashBeats |= i == 4 ? kDownbeat : 0;
    p.chime = onBeat(p.crashBeats, 0);
    p.fillBeat = i == 7 ? p.beats - 1 : -1;
}

void planRoomOpening(SBarPlan &p, int i)
{
    p.pad = p.bass = true;
    p.kickBeats = i < 4 ? kHalfTime : kEveryBeat;
    p.bassStyle = i < 4 ? EBassStyle::Quarters : EBassStyle::OffbeatEighths;
    p.padBright = 0.3f + 0.06f * i;
    p.hats = p.shaker = i >= 2;
    p.arp = p.snare = p.ride = i >= 4;
    p.snareRoll = i >= 6;
    p.riserBeats = i >= 6 ? p.beats : 0;
    p.levelDb = -1.5f;
    p.crashBeats |= i == 4 ? kDownbeat : 0;
}

void planGlow(SBarPlan &p, int i)
{
    p.kickBeats = kEveryBeat;
    // No claps on the backbeat nor open hats: the hits on the cuts keep
    // theirs, and stand out above a lighter bed.
    p.snare = p.hats16 = p.pad = p.bass = p.arp = p.shaker = p.ride = p.sparkle = true;
    p.bassStyle = EBassStyle::OffbeatEighths;
    p.padBright = 0.8f;
    p.leadBite = 1.0f;
    // From the second half on (the 134.5 s cut), stabs, toms and the
    // counter-melody join.
    p.stabs = p.toms = i >= 8;
    p.counter = i >= 8 ? kGlowCounter[i - 8] : nullptr;
    p.lead = kHook[kGlowLead[i]];
    p.leadDoubled = true;
    p.levelDb = 0.0f;
    // The camera cuts on every other downbeat: crashes there and nowhere else,
    // so the flashes punctuate the cuts instead of veiling the colours.
    p.crashBeats |= i % 2 == 0 ? kDownbeat : 0;
    p.fillBeat = i == 7 || i == 13 ? 3 : -1;
}

void planOutro(SBarPlan &p, int i)
{
    p.pad = true;
    p.padBright = 0.4f;
    p.bass = i == 0;
    p.bassStyle = EBassStyle::Held;
    p.crashBeats |= i == 0 ? kDownbeat : 0;
    p.chime = i == 0;
    p.levelDb = 1.5f;
    // The end lands as a cut does, on a held chord with the lead's A over it.
    if (i == 0) {
        p.hitBeats = p.hushBeats = kDownbeat;
        p.padBright = 0.75f;
        p.lead = kFinalNote;
        p.leadDoubled = true;
    }
}

}  // namespace

SBarPlan planBar(int bar)
{
    SBarPlan p = {};
    p.bar = bar;
    p.section = sectionOfBar(bar);
    p.beats = barBeats(bar);
    const int *chord = chordOf(p.section, bar);
    std::copy(chord, chord + 4, p.chord);
    p.padBright = 0.5f;
    p.fillBeat = -1;
    p.crashBeats = pinnedBeats(bar);
    const int i = bar - firstBarOf(p.section);
    switch (p.section) {
    case ESection::Intro:
        planIntro(p, i);
        break;
    case ESection::Spheres:
        planSpheres(p, i);
        break;
    case ESection::TunnelA:
    case ESection::TunnelB:
    case ESection::TunnelC:
        planTunnel(p, bar - firstBarOf(ESection::TunnelA));
        break;
    case ESection::BarrelsA:
    case ESection::BarrelsB:
        planBarrels(p, i);
        break;
    case ESection::Whiteout:
        planWhiteout(p, i);
        break;
    case ESection::Greetings:
        planGreetings(p, i);
        break;
    case ESection::RoomOpening:
        planRoomOpening(p, i);
        break;
    case ESection::Glow:
        planGlow(p, i);
        break;
    case ESection::Outro:
        planOutro(p, i);
        break;
    }
    p.flashBeats |= p.crashBeats;
    // Every flash is a hit (crash, boom and crack) out of a hush, so it stands
    // clear above the beats around it.
    p.hitBeats |= pinnedBeats(bar) | p.flashBeats;
    p.hushBeats |= p.flashBeats;
    return p;
}

std::vector<double> flashTimes()
{
    std::vector<double> times;
    for (int bar = 0; bar < kBarCount; ++bar) {
        const SBarPlan p = planBar(bar);
        for (int beat = 0; beat < p.beats; ++beat) {
            const double t = beatTime(barFirstBeat(bar) + beat);
            if (onBeat(p.flashBeats, beat) && t > 0.0 && t < kTimelineEnd)
                times.push_back(t);
        }
    }
    std::sort(times.begin(), times.end());
    return times;
}

int arpNote(const SBarPlan &p, int s)
{
    const int order[8] = {0, 1, 2, 3, 2, 1, 3, 1};
    return p.chord[order[s % 8]] + 12 + (s >= 8 && s % 3 == 0 ? 12 : 0);
}

int sparkleNote(const SBarPlan &p, int s)
{
    return p.sparkle && s % 4 == 2 ? p.chord[1 + (s / 4) % 3] + 24 : 0;
}

namespace {

// The lead's note on sixteenth s of a bar, held notes included; 0 for none.
int leadNoteAt(const SBarPlan &p, int s)
{
    if (!p.lead || s < 0 || s >= 4 * p.beats)
        return 0;
    for (int e = s / 2; e >= 0; --e)
        if (p.lead[e] != -1)
            return std::max(0, p.lead[e]);
    return 0;
}

// The bar and sixteenth that lie `seconds` before sixteenth s of a bar.
bool sixteenthBefore(int bar, int s, double seconds, int &atBar, int &atSixteenth)
{
    const double t = beatTime(barFirstBeat(bar) + s / 4.0) - seconds;
    for (atBar = bar; atBar >= 0; --atBar) {
        if (barTime(atBar) <= t + 1e-6) {
            const int beats = barBeats(atBar);
            double best = 1e9;
            for (int k = 0; k < 4 * beats; ++k) {
                const double d = std::fabs(beatTime(barFirstBeat(atBar) + k / 4.0) - t);
                if (d < best) {
                    best = d;
                    atSixteenth = k;
                }
            }
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<SSounding> soundingNotes(int bar, int sixteenth)
{
    std::vector<SSounding> notes;
    const SBarPlan p = planBar(bar);
    if (p.pad)
        for (int note : p.chord)
            notes.push_back({note, "pad"});
    if (p.arp)
        notes.push_back({arpNote(p, sixteenth), "arpeggio"});
    if (p.stabs && sixteenth % 4 == 2)
        for (int v = 1; v < 4; ++v)
            notes.push_back({p.chord[v] + 12, "stabs"});
    if (p.counter)
        notes.push_back({p.counter[sixteenth < 2 * p.beats ? 0 : 1], "counter-melody"});
    // The bell rings on through the sixteenth after its stroke.
    for (int s = std::max(0, sixteenth - 1); s <= sixteenth; ++s)
        if (const int bell = sparkleNote(p, s))
            notes.push_back({bell, "bell"});
    if (const int lead = leadNoteAt(p, sixteenth)) {
        notes.push_back({lead, "lead"});
        if (p.leadDoubled)
            notes.push_back({lead + 12, "lead"});
    }
    int echoBar = 0, echoSixteenth = 0;
    if (sixteenthBefore(bar, sixteenth, kEchoSeconds, echoBar, echoSixteenth)) {
        const SBarPlan e = planBar(echoBar);
        if (const int echo = leadNoteAt(e, echoSixteenth)) {
            notes.push_back({echo, "lead's echo"});
            if (e.leadDoubled)
                notes.push_back({echo + 12, "lead's echo"});
        }
    }
    return notes;
}
