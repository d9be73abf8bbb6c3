// The arrangement, section by section, and the flash times taken from the
// same accents. Every beat pinned to a moment of the timeline is a crash and
// a flash, so the picture's cuts and the drums meet.
#include "tools/datagen/score.h"

#include <algorithm>

namespace {

// Chords in A minor, voiced around middle C (MIDI 60).
const int kAm[4] = {57, 60, 64, 69}, kF[4] = {53, 57, 60, 65}, kC[4] = {48, 55, 60, 64};
const int kG[4] = {55, 59, 62, 67}, kDm[4] = {50, 57, 62, 65}, kE[4] = {52, 56, 59, 64};
const int kBb[4] = {46, 53, 58, 62};

// Lead phrases, one bar a row. A is the theme (over Am F C G, or Dm F Am G);
// B answers it, written for F C G Am. Neither puts a note a semitone (or a
// minor ninth) above a note of the chord under it.
const int kPhraseA[8][8] = {{76, -1, -1, 72, -1, 69, 72, 76}, {77, -1, 76, -1, 72, -1, 69, -1},
                            {79, -1, -1, 76, -1, 72, 74, 76}, {74, -1, -1, -1, 71, -1, 67, -1},
                            {76, -1, -1, 72, -1, 69, 72, 76}, {77, -1, 79, -1, 81, -1, 77, -1},
                            {79, -1, 76, -1, 72, -1, 74, -1}, {71, -1, 74, -1, 71, -1, 69, -1}};
const int kPhraseB[8][8] = {{72, -1, 69, -1, 65, -1, 67, 69}, {67, -1, -1, -1, 64, -1, -1, -1},
                            {67, -1, 71, -1, 74, -1, 79, -1}, {76, -1, -1, -1, -1, -1, 74, 72},
                            {69, -1, 72, -1, 77, -1, 76, -1}, {72, -1, -1, -1, 67, -1, 69, 67},
                            {71, -1, 74, -1, 76, -1, 74, -1}, {71, -1, -1, -1, -1, -1, -1, -1}};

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

const unsigned kDownbeat = 1u, kLastBeat = 1u << 3, kEveryBeat = 0xfu, kHalfTime = 0x5u;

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
    p.padBright = 0.6f;
    p.crashBeats |= i == 4 ? kDownbeat : 0;
    p.flashBeats |= kLastBeat;
    p.fillBeat = i == 7 ? 3 : -1;
}

void planTunnel(SBarPlan &p, int i)
{
    const bool a = p.section == ESection::TunnelA, c = p.section == ESection::TunnelC;
    p.kickBeats = kEveryBeat;
    p.snare = p.hats16 = p.pad = p.bass = true;
    p.bassStyle = EBassStyle::RollingSixteenths;
    p.claps = !a;
    p.arp = p.stabs = c;
    p.padBright = a ? 0.45f : 0.7f;
    p.levelDb = a ? -3.0f : c ? -1.5f : -2.0f;
    if (!a)
        p.lead = kPhraseA[i - 8];
    p.crashBeats |= i == 4 ? kDownbeat : 0;
    // A flash every other bar while the tube runs, every bar once the lead is in.
    p.flashBeats |= !a || i % 2 == 1 ? kLastBeat : 0;
    p.fillBeat = i % 4 == 3 ? 3 : -1;
    p.riserBeats = i == 15 ? p.beats : 0;
}

void planBarrels(SBarPlan &p, int i)
{
    p.kickBeats = kEveryBeat;
    p.bass = true;
    p.bassStyle =
        p.section == ESection::BarrelsA ? EBassStyle::OffbeatEighths : EBassStyle::RollingSixteenths;
    if (p.section == ESection::BarrelsA) {
        p.toms = p.hats = true;
        p.pad = i >= 2;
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
    p.snare = p.hats16 = p.openHats = p.pad = p.stabs = true;
    p.padBright = 0.5f;
    p.flashBeats |= kLastBeat;
}

void planWhiteout(SBarPlan &p, int i)
{
    p.kickBeats = kEveryBeat;
    p.bass = p.pad = p.hats16 = p.snareRoll = true;
    p.bassStyle = EBassStyle::RollingSixteenths;
    p.padBright = i == 0 ? 0.6f : 0.85f;
    p.riserBeats = p.beats;
}

void planGreetings(SBarPlan &p, int i)
{
    p.pad = p.arp = true;
    p.padBright = 0.55f;
    p.lead = kPhraseB[i];
    p.hats = i >= 4;
    p.bass = i >= 2;
    p.bassStyle = EBassStyle::Held;
    p.levelDb = -2.0f;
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
    p.hats = i >= 2;
    p.arp = p.snare = i >= 4;
    p.snareRoll = i >= 6;
    p.riserBeats = i >= 6 ? p.beats : 0;
    p.levelDb = -1.5f;
    p.crashBeats |= i == 4 ? kDownbeat : 0;
}

void planGlow(SBarPlan &p, int i)
{
    p.kickBeats = kEveryBeat;
    p.snare = p.hats16 = p.openHats = p.claps = p.pad = p.bass = p.arp = true;
    p.bassStyle = EBassStyle::OffbeatEighths;
    p.padBright = 0.8f;
    p.stabs = i >= 8;
    p.lead = i < 8 ? kPhraseA[i] : kPhraseB[i - 8];
    p.leadDoubled = true;
    p.levelDb = 1.5f;
    p.crashBeats |= i % 2 == 0 ? kDownbeat : 0;
    p.flashBeats |= kLastBeat;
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
