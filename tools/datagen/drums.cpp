// The drum voices: each writes its hit into the dry bus and its sends.
#include "tools/datagen/drums.h"

// The pitch falls from 158 Hz (48 + 110) toward 48 Hz with a 35 ms time constant, about 88 Hz at
// 35 ms; the phase is summed sample by sample so the sweep stays continuous.
void kick(SMix &m, double t, float gain, bool audible)
{
    const long s0 = m.sampleAt(t);
    float phase = 0;
    // Seeding with the start sample makes every render identical, and the other voices add their
    // own offsets so voices starting on one sample get different noise.
    CNoise noise{uint32_t(s0)};
    // With audible false this loop never runs and nothing reaches the dry bus, yet the pump loop
    // below still ducks.
    for (int i = 0; audible && i < int(0.5f * kFs); ++i) {
        const float x = float(i) / kFs;
        const float hz = 48.0f + 110.0f * std::exp(-x / 0.035f);
        phase += hz / kFs;
        float v = std::sin(2.0f * float(kPi) * phase) * std::exp(-x / 0.28f);
        // Driving softClip at 1.6 flattens the peaks: a sample of 1.0 comes out near 0.945.
        v = softClip(v * 1.6f);
        if (i < 90)
            v += noise.next() * 0.25f * (1.0f - float(i) / 90.0f);
        m.dry.add(s0 + i, v * gain, 0.0f);
    }
    // The pump is a dip of up to 45 % recovering with a 90 ms time constant. The minimum keeps the
    // deepest duck where kicks overlap, and the bounds check skips samples outside the mix.
    for (int i = 0; i < int(0.3f * kFs); ++i) {
        const long k = s0 + i;
        if (k >= 0 && size_t(k) < m.total)
            m.pump[size_t(k)] =
                std::min(m.pump[size_t(k)], 1.0f - 0.45f * std::exp(-(float(i) / kFs) / 0.09f));
    }
}

void snare(SMix &m, double t, float gain, float pan)
{
    // The 185 and 330 Hz tone dies within about 50 ms, while noise high-passed at 1.8 kHz rings on
    // at 110 ms; 35 % goes to the reverb.
    const long s0 = m.sampleAt(t);
    CNoise noise(uint32_t(s0) + 7);
    CSvf hp;
    hp.set(1800.0f, 0.7f);
    for (int i = 0; i < int(0.35f * kFs); ++i) {
        const float x = float(i) / kFs;
        const float tone =
            (std::sin(2 * float(kPi) * 185.0f * x) + 0.5f * std::sin(2 * float(kPi) * 330.0f * x)) *
            std::exp(-x / 0.05f);
        hp.process(noise.next());
        const float n = hp.high * std::exp(-x / 0.11f);
        const float v = (0.55f * tone + 0.8f * n) * gain;
        m.dry.add(s0 + i, v, pan);
        m.reverb.add(s0 + i, v * 0.35f, pan);
    }
}

void clap(SMix &m, double t, float gain)
{
    const long s0 = m.sampleAt(t);
    CNoise noise(uint32_t(s0) + 11);
    CSvf bp;
    bp.set(1200.0f, 1.2f);
    for (int i = 0; i < int(0.25f * kFs); ++i) {
        const float x = float(i) / kFs;
        // The envelope is the larger of a 60 ms tail and three 11 ms bursts, each restarting a 4
        // ms decay from 1: at x = 0.011 s the tail is 0.83 but the second burst lifts it to 1.
        float env = std::exp(-x / 0.06f);
        for (int burst = 0; burst < 3; ++burst) {
            const float bx = x - float(burst) * 0.011f;
            if (bx >= 0 && bx < 0.011f)
                env = std::max(env, std::exp(-bx / 0.004f));
        }
        bp.process(noise.next());
        const float v = bp.band * env * gain * 2.0f;
        m.dry.add(s0 + i, v, -0.1f);
        m.reverb.add(s0 + i, v * 0.5f, 0.1f);
    }
}

void hat(SMix &m, double t, float gain, float length, float pan)
{
    const long s0 = m.sampleAt(t);
    CNoise noise(uint32_t(s0) + 13);
    // Above 7.5 kHz and under 13: the codec cuts what lies higher, and with
    // it loudness the track was measured at before encoding.
    CSvf hp, lp;
    hp.set(7500.0f, 0.8f);
    lp.set(13000.0f, 0.7f);
    // length is the decay's time constant; the loop runs six of them plus 10 ms, where exp(-6) is
    // about 0.0025, so length 0.03 lasts 0.19 s.
    for (int i = 0; i < int((length * 6 + 0.01f) * kFs); ++i) {
        const float x = float(i) / kFs;
        hp.process(noise.next());
        m.dry.add(s0 + i, lp.process(hp.high) * std::exp(-x / length) * gain, pan);
    }
}

void shaker(SMix &m, double t, float gain, float pan)
{
    const long s0 = m.sampleAt(t);
    CNoise noise(uint32_t(s0) + 31);
    CSvf hp, lp;
    hp.set(3000.0f, 0.9f);
    lp.set(6500.0f, 0.9f);
    // A soft 4 ms attack: beads, not a click.
    for (int i = 0; i < int(0.1f * kFs); ++i) {
        const float x = float(i) / kFs;
        hp.process(noise.next());
        // The attack ramp reaches 1 at 4 ms, then the 28 ms decay takes over; the reverb send goes
        // to the opposite side.
        const float v = lp.process(hp.high) * std::min(1.0f, x / 0.004f) * std::exp(-x / 0.028f) * gain;
        m.dry.add(s0 + i, v, pan);
        m.reverb.add(s0 + i, v * 0.2f, -pan);
    }
}

void ride(SMix &m, double t, float gain, float pan)
{
    const long s0 = m.sampleAt(t);
    CNoise noise(uint32_t(s0) + 37);
    CSvf hp;
    hp.set(5000.0f, 0.7f);
    const float partials[4] = {3150.0f, 3720.0f, 4410.0f, 5260.0f};
    for (int i = 0; i < int(0.4f * kFs); ++i) {
        const float x = float(i) / kFs;
        float bell = 0;
        // Each partial starts at a phase equal to its own frequency in radians, so the four do not
        // all cross zero together at the hit.
        for (float f : partials)
            bell += std::sin(2 * float(kPi) * f * x + f);
        hp.process(noise.next());
        const float v = (bell * 0.2f * std::exp(-x / 0.06f) + hp.high * std::exp(-x / 0.01f)) * gain;
        m.dry.add(s0 + i, v, pan);
        m.reverb.add(s0 + i, v * 0.3f, -pan);
    }
}

void clave(SMix &m, double t, float gain, float pan)
{
    const long s0 = m.sampleAt(t);
    for (int i = 0; i < int(0.12f * kFs); ++i) {
        const float x = float(i) / kFs;
        const float v =
            (std::sin(2 * float(kPi) * 2500.0f * x) + 0.4f * std::sin(2 * float(kPi) * 4100.0f * x)) *
            std::exp(-x / 0.015f) * gain;
        m.dry.add(s0 + i, v, pan);
        m.reverb.add(s0 + i, v * 0.4f, -pan);
    }
}

void crash(SMix &m, double t, float gain)
{
    const long s0 = m.sampleAt(t);
    // Separate noise and slightly different high-pass cutoffs (4 against 4.2 kHz) keep the sides
    // apart; both share the six partials.
    CNoise noiseL(uint32_t(s0) + 17), noiseR(uint32_t(s0) + 19);
    CSvf hpL, hpR, lpL, lpR;
    hpL.set(4000.0f, 0.7f);
    hpR.set(4200.0f, 0.7f);
    lpL.set(14000.0f, 0.7f);
    lpR.set(14000.0f, 0.7f);
    const float partials[6] = {587.0f, 845.0f, 1230.0f, 1513.0f, 2371.0f, 3130.0f};
    for (int i = 0; i < int(2.5f * kFs); ++i) {
        const float x = float(i) / kFs;
        float metal = 0;
        for (float p : partials)
            metal += std::sin(2 * float(kPi) * p * x + p);
        // A 2 ms attack, then a 0.8 s decay over the 2.5 s hit.
        const float env = std::exp(-x / 0.8f) * std::min(1.0f, x / 0.002f);
        hpL.process(noiseL.next() + metal * 0.1f);
        hpR.process(noiseR.next() + metal * 0.1f);
        const float l = lpL.process(hpL.high), r = lpR.process(hpR.high);
        m.dry.addStereo(s0 + i, l * env * gain, r * env * gain);
        m.reverb.add(s0 + i, (l + r) * env * gain * 0.2f, 0.0f);
    }
}

void tom(SMix &m, double t, float gain, float pitch, float pan)
{
    const long s0 = m.sampleAt(t);
    float phase = 0;
    for (int i = 0; i < int(0.45f * kFs); ++i) {
        const float x = float(i) / kFs;
        // The pitch glides from 1.6 times pitch down to pitch with a 40 ms time constant: pitch
        // 100 starts at 160 Hz.
        phase += (pitch + pitch * 0.6f * std::exp(-x / 0.04f)) / kFs;
        const float v = std::sin(2 * float(kPi) * phase) * std::exp(-x / 0.18f) * gain;
        m.dry.add(s0 + i, v, pan);
        m.reverb.add(s0 + i, v * 0.3f, -pan);
    }
}

void riser(SMix &m, double from, double to, float gain)
{
    const long s0 = m.sampleAt(from);
    const long n = m.sampleAt(to) - s0;
    // The last 150 ms close the sweep: the hit after it lands in a hush.
    const long close = long(0.15 * kSampleRate);
    CNoise noiseL(uint32_t(s0) + 23), noiseR(uint32_t(s0) + 29);
    CSvf bpL, bpR;
    for (long i = 0; i < n; ++i) {
        const float x = float(i) / float(n);
        // The cutoffs are set only every 32 samples, each set costing a tan; they rise as 30 to
        // the power x, 300 Hz to 9 kHz left and 320 Hz to 9.6 kHz right.
        if (i % 32 == 0) {
            bpL.set(300.0f * std::pow(30.0f, x), 2.5f);
            bpR.set(320.0f * std::pow(30.0f, x), 2.5f);
        }
        bpL.process(noiseL.next());
        bpR.process(noiseR.next());
        // The gate is 1 until the last 150 ms, then falls linearly to 0 at to; squared, it gives
        // 0.25 at 75 ms before the end.
        const float gate = std::min(1.0f, float(n - i) / float(close));
        const float env = x * x * gain * gate * gate;
        m.dry.addStereo(s0 + i, bpL.band * env, bpR.band * env);
        m.reverb.add(s0 + i, (bpL.band + bpR.band) * env * 0.3f, 0.0f);
    }
}
