// Drums, bass, harmony and lead of one bar, at the times of the tempo map.
#include "tools/datagen/arrangement.h"

#include "tools/datagen/drums.h"
#include "tools/datagen/score.h"
#include "tools/datagen/voices.h"

namespace {

// Times inside one bar, in its beats (a bar may straddle a change of tempo).
struct SBarClock {
    int firstBeat;
    double at(double beat) const { return beatTime(firstBeat + beat); }
    double span(double from, double beats) const { return at(from + beats) - at(from); }
};

void playAccents(SMix &m, const SBarPlan &p, const SBarClock &c)
{
    // The picture's cuts and flashes get the loudest crashes. The greetings'
    // first hit comes out of the white-out's roll, so it keeps full weight.
    const bool quiet = p.section == ESection::Intro || (p.section == ESection::Greetings &&
                                                        planBar(p.bar - 1).section == ESection::Greetings);
    for (int b = 0; b < p.beats; ++b) {
        const bool hit = onBeat(p.hitBeats, b);
        if (onBeat(p.crashBeats, b))
            crash(m, c.at(b), (quiet ? 0.16f : 0.22f) * (hit ? 2.0f : 1.0f));
        // Under a hit, a boom and a crack: the limiter holds every peak to
        // one ceiling, so the hit is loud by its body in the mids rather than
        // by a taller low peak. A crash much louder than this out of the hush
        // smears ahead of its beat in the encoded sound.
        if (hit) {
            tom(m, c.at(b), quiet ? 1.2f : 3.0f, 46.0f, 0.0f);
            tom(m, c.at(b), quiet ? 0.9f : 2.6f, 110.0f, 0.0f);
            snare(m, c.at(b), quiet ? 0.6f : 1.1f, 0.0f);
            clap(m, c.at(b), quiet ? 0.5f : 1.0f);
        }
    }
    if (p.riserBeats > 0)
        riser(m, c.at(0), c.at(p.riserBeats), 0.24f);
    if (p.fillBeat >= 0)
        for (int s = 0; s < 4; ++s)
            tom(m, c.at(p.fillBeat + s / 4.0), 0.36f, 140.0f - 15.0f * float(s), -0.5f + 0.33f * float(s));
    // The roll stops a sixteenth short, so the next downbeat lands in a gap.
    if (p.snareRoll)
        for (int s = 0; s < 4 * p.beats - 1; ++s)
            snare(m, c.at(s / 4.0), 0.12f + 0.22f * float(s) / 15.0f, s % 2 ? 0.25f : -0.25f);
}

void playDrums(SMix &m, const SBarPlan &p, const SBarClock &c)
{
    for (int b = 1; b < p.beats; b += 2) {
        if (p.snare)
            snare(m, c.at(b), b == 3 ? 0.44f : 0.4f);
        if (p.claps)
            clap(m, c.at(b), 0.35f);
    }
    if (p.toms) {
        tom(m, c.at(1.5), 0.4f, 90.0f, -0.4f);
        tom(m, c.at(3.5), 0.4f, 70.0f, 0.4f);
    }
    for (int e = 0; p.hats && e < 2 * p.beats; ++e)
        hat(m, c.at(e / 2.0), e % 2 ? 0.34f : 0.17f, 0.03f, 0.3f);
    for (int s = 0; p.hats16 && s < 4 * p.beats; ++s)
        hat(m, c.at(s / 4.0), s % 4 == 2 ? 0.34f : 0.15f, 0.02f, s % 2 ? 0.35f : -0.2f);
    for (int b = 0; p.openHats && b < p.beats; ++b)
        hat(m, c.at(b + 0.5), 0.2f, 0.12f, -0.35f);
    // The presence voices play off the beat and leave a hit's beat alone, so
    // each hit still rises over the beats before it.
    for (int s = 0; s < 4 * p.beats; ++s) {
        if (s % 4 == 0 || onBeat(p.hitBeats, s / 4))
            continue;
        if (p.shaker)
            shaker(m, c.at(s / 4.0), s % 4 == 2 ? 0.7f : 0.9f, s % 2 ? 0.3f : -0.3f);
        if (p.ride && s % 4 == 2)
            ride(m, c.at(s / 4.0), 0.4f, 0.25f);
        // Three-three-two: the corridor's lurch.
        if (p.clave && (s % 8 == 3 || s % 8 == 6))
            clave(m, c.at(s / 4.0), 0.4f, -0.2f);
    }
    playAccents(m, p, c);
}

void playBass(SMix &m, const SBarPlan &p, const SBarClock &c)
{
    const int root = p.chord[0] - 24;
    switch (p.bassStyle) {
    case EBassStyle::Held:
        bassNote(m, c.at(0), c.span(0, p.beats) - 0.05, root, 0.32f, 0.1f);
        break;
    case EBassStyle::Quarters:
        for (int b = 0; b < p.beats; ++b)
            bassNote(m, c.at(b), c.span(b, 0.8), root, 0.3f, 0.25f);
        break;
    case EBassStyle::OffbeatEighths:
        for (int e = 0; e < 2 * p.beats; ++e)
            bassNote(m, c.at(e / 2.0), c.span(e / 2.0, 0.35), root + (e % 4 == 3 ? 12 : 0),
                     e % 2 ? 0.34f : 0.22f, 0.45f);
        break;
    case EBassStyle::RollingSixteenths:
        for (int s = 0; s < 4 * p.beats; ++s)
            bassNote(m, c.at(s / 4.0), c.span(s / 4.0, 0.1875), root + (s % 8 == 6 ? 12 : 0),
                     s % 4 == 0 ? 0.22f : 0.3f, 0.3f + 0.3f * float(s % 4 == 2));
        break;
    }
}

void playHarmony(SMix &m, const SBarPlan &p, const SBarClock &c)
{
    if (p.chime)
        chime(m, c.at(0), p.chord[3] + 12, 0.18f);
    if (p.pad)
        padChord(m, c.at(0), c.span(0, p.beats), p.chord, 4, p.padBright, 1.0f);
    if (p.arp) {
        for (int s = 0; s < 4 * p.beats; ++s) {
            pluck(m, c.at(s / 4.0), c.span(s / 4.0, 0.2), arpNote(p, s), 0.16f, s % 2 ? 0.5f : -0.5f,
                  0.3f + 0.5f * p.padBright, 0.45f);
        }
    }
    // The counter-melody: two plucked half notes, dry of the echo.
    for (int h = 0; p.counter && h < 2; ++h)
        pluck(m, c.at(2 * h), c.span(2 * h, 1.9), p.counter[h], 0.3f, -0.3f, 0.75f, 0.0f);
    for (int s = 0; s < 4 * p.beats; ++s)
        if (const int bell = sparkleNote(p, s))
            sparkle(m, c.at(s / 4.0), bell, 0.16f, (s / 4) % 2 ? 0.4f : -0.4f);
    for (int b = 0; p.stabs && b < p.beats; ++b)
        for (int v = 1; v < 4; ++v)
            pluck(m, c.at(b + 0.5), c.span(b + 0.5, 0.3), p.chord[v] + 12, 0.12f, 0.0f, 0.9f, 0.2f);
}

void playLead(SMix &m, const SBarPlan &p, const SBarClock &c)
{
    const float gain = p.section == ESection::Greetings ? 0.2f : 0.24f;
    for (int e = 0; p.lead && e < 2 * p.beats; ++e) {
        if (p.lead[e] <= 0)
            continue;
        int length = 1;
        while (e + length < 2 * p.beats && p.lead[e + length] == -1)
            ++length;
        const double seconds = c.span(e / 2.0, length / 2.0) - 0.03;
        leadNote(m, c.at(e / 2.0), seconds, p.lead[e], gain, p.leadBite);
        if (p.leadDoubled)
            leadNote(m, c.at(e / 2.0), seconds, p.lead[e] + 12, gain * 0.4f, p.leadBite);
    }
}

}  // namespace

void playBar(SMix &m, int bar, EParts parts)
{
    if (bar == kBarCount - 1)
        return;  // the timeline ends in it; the last chord rings on
    const SBarPlan p = planBar(bar);
    const SBarClock c = {barFirstBeat(bar)};
    const bool rhythm = parts == EParts::Rhythm;
    // The kick under the rest: heavier, it held most of the track's energy,
    // left the lead and the hats no room and the hits no headroom above it.
    for (int b = 0; b < p.beats; ++b)
        if (onBeat(p.kickBeats, b))
            kick(m, c.at(b), 0.42f, rhythm);
    if (rhythm) {
        playDrums(m, p, c);
        if (p.bass)
            playBass(m, p, c);
        return;
    }
    playHarmony(m, p, c);
    playLead(m, p, c);
    if (bar == kBarCount - 2)
        padChord(m, c.at(p.beats), 3.0, p.chord, 4, 0.3f, 0.8f);
}

std::vector<float> levelCurve(size_t samples)
{
    std::vector<float> level(samples, 1.0f);
    const size_t ramp = size_t(0.02 * kSampleRate);
    auto sampleOf = [samples](int bar) {
        const long at = long(std::lround(barTime(bar) * kSampleRate)) - kCodecDelay;
        return bar >= kBarCount ? samples : std::min(samples, size_t(std::max(0L, at)));
    };
    float from = 1.0f;
    for (int bar = 0; bar < kBarCount; ++bar) {
        const float to = std::pow(10.0f, planBar(bar).levelDb / 20.0f);
        const size_t start = bar == 0 ? 0 : sampleOf(bar), end = sampleOf(bar + 1);
        for (size_t i = start; i < end; ++i)
            level[i] = i - start < ramp ? from + (to - from) * float(i - start) / float(ramp) : to;
        from = to;
    }
    // A hush of 120 ms before the beats the plan asks for: their impact lands
    // out of near silence instead of on top of the bed.
    const size_t hush = size_t(0.12 * kSampleRate);
    for (int bar = 1; bar < kBarCount; ++bar) {
        const SBarPlan p = planBar(bar);
        for (int b = 0; b < p.beats; ++b) {
            if (!onBeat(p.hushBeats, b))
                continue;
            const long beatAt =
                long(std::lround(beatTime(barFirstBeat(bar) + b) * kSampleRate)) - kCodecDelay;
            const size_t at = std::min(samples, size_t(std::max(0L, beatAt)));
            const size_t start = at > hush ? at - hush : 0;
            // Down over the ramp, up in 3 ms on the beat itself: a bed that
            // came back earlier made an onset ahead of the hit.
            const size_t rise = size_t(0.003 * kSampleRate), end = std::min(samples, at + rise);
            for (size_t i = start; i < end; ++i) {
                const float down = std::min(1.0f, float(i - start) / float(ramp));
                const float up = i < at ? 0.0f : float(i - at) / float(rise);
                level[i] *= 1.0f - 0.8f * down * (1.0f - up);
            }
        }
    }
    return level;
}
