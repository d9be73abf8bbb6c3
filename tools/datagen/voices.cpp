// The pitched voices: oscillators through filters and envelopes into the buses.
#include "tools/datagen/voices.h"

void padChord(SMix &m, double t, double length, const int *notes, int count, float bright, float gain)
{
    // Sample index of demo time t in the mix; every sample below is written at this index plus i.
    const long s0 = m.sampleAt(t);
    // The 1.2 s beyond `length` covers the envelope's release: a 2.0 s chord renders 3.2 s of
    // samples per note.
    const long n = long((length + 1.2) * kSampleRate);
    for (int v = 0; v < count; ++v) {
        // The three saws are built with values that depend on v, so no two notes of a chord build
        // their oscillators alike.
        CSaw low(0.13f * float(v)), mid(0.41f + 0.11f * float(v)), high(0.77f - 0.07f * float(v));
        CSvf lpL, lpR;
        CEnvelope envelope(float(length), 0.25f, 1.5f, 0.75f, 0.5f);
        const float hz = midiHz(float(notes[v]));
        const float hzLow = hz * 0.99365f, hzHigh = hz * 1.00695f;  // about -11 and +12 cents
        // Grows by 0.1 per note (note 0 gets 0.55, note 2 gets 0.75) and sets how much of the
        // middle saw reaches both sides and how much of each outer saw crosses to the other side.
        const float spread = 0.55f + 0.1f * float(v);
        for (long i = 0; i < n; ++i) {
            const long k = s0 + i;
            // Filter settings are recomputed only every 64 samples, so x is taken only at those
            // samples.
            if (i % 64 == 0) {
                const float x = float(i) / kFs;
                // With bright 0.5 the base is 300 + 875 = 1175 Hz, swinging by up to 400 Hz on a
                // slow sine whose phase is offset by v; the right filter sits 7% higher.
                const float cutoff =
                    300.0f + 3500.0f * bright * bright + 400.0f * std::sin(x * 1.3f + float(v));
                lpL.set(cutoff, 0.8f);
                lpR.set(cutoff * 1.07f, 0.8f);
            }
            const float env = envelope.next() * gain * 0.14f;
            const float a = low.next(hzLow), b = mid.next(hz), c = high.next(hzHigh);
            // Left is led by the flat saw and right by the sharp one, so the detuned pair sits
            // apart in the stereo field while the middle saw feeds both.
            const float l = lpL.process(a + b * 0.5f * spread + c * (1.0f - spread));
            const float r = lpR.process(c + b * 0.5f * spread + a * (1.0f - spread));
            // The pump value scales each sample's envelope, so the ducking follows the mix's own
            // timeline at k.
            const float duck = m.pumpAt(k) * env;
            m.dry.addStereo(k, l * duck, r * duck);
            // The reverb send swaps left and right and runs at 0.6 of the dry level.
            m.reverb.addStereo(k, r * duck * 0.6f, l * duck * 0.6f);
        }
    }
}

void bassNote(SMix &m, double t, double length, int note, float gain, float bright)
{
    const long s0 = m.sampleAt(t);
    // Only 0.15 s beyond `length`, enough for the 0.04 s release.
    const long n = long((length + 0.15) * kSampleRate);
    CSaw saw;
    CSquare sub;
    CSvf lp;
    const float hz = midiHz(float(note));
    CEnvelope envelope(float(length), 0.004f, 0.3f, 0.7f, 0.04f);
    for (long i = 0; i < n; ++i) {
        const float x = float(i) / kFs;
        if (i % 16 == 0)
            lp.set(120.0f + (400.0f + 1800.0f * bright) * std::exp(-x / 0.12f), 1.6f);
        const float env = envelope.next();
        // The square runs at half the frequency, an octave below the saw.
        const float raw = saw.next(hz) * 0.7f + sub.next(hz * 0.5f) * 0.5f;
        // The 1.8 drive goes into softClip before the envelope and gain, so the amount of
        // saturation does not change with either.
        const float s = softClip(lp.process(raw) * 1.8f) * env * gain;
        // Only half the level ducks: a pump value of 0 still leaves 0.5 of the note.
        m.dry.add(s0 + i, s * (0.5f + 0.5f * m.pumpAt(s0 + i)), 0.0f);
    }
}

void pluck(SMix &m, double t, double length, int note, float gain, float pan, float bright, float send)
{
    const long s0 = m.sampleAt(t);
    const long n = long((length + 0.4) * kSampleRate);
    CSaw a, b(0.5f);
    CSvf lp;
    const float hz = midiHz(float(note));
    CEnvelope envelope(float(length), 0.002f, 0.15f, 0.2f, 0.12f);
    for (long i = 0; i < n; ++i) {
        const float x = float(i) / kFs;
        if (i % 16 == 0)
            lp.set(400.0f + 5000.0f * bright * std::exp(-x / 0.09f), 1.4f);
        const float env = envelope.next();
        // The second saw runs 1.006 times higher, about 10 cents sharp.
        const float s = lp.process(a.next(hz) + b.next(hz * 1.006f)) * env * gain * 0.5f;
        m.dry.add(s0 + i, s, pan);
        m.delay.add(s0 + i, s * send, pan);
        // The reverb send goes to the side opposite the dry and delay pan.
        m.reverb.add(s0 + i, s * 0.3f, -pan);
    }
}

void leadNote(SMix &m, double t, double length, int note, float gain, float bite)
{
    const long s0 = m.sampleAt(t);
    const long n = long((length + 0.3) * kSampleRate);
    CSquare a, b;
    CSaw edge;
    CSvf lp;
    // Open enough to carry through the mix in the 2-4 kHz band.
    lp.set(5200.0f + 2800.0f * bite, 1.1f + 0.5f * bite);
    const float hz = midiHz(float(note));
    CEnvelope envelope(float(length), 0.01f, 0.4f, 0.6f, 0.12f);
    for (long i = 0; i < n; ++i) {
        const float x = float(i) / kFs;
        // Vibrato depth ramps from 0 to 0.4% over the first 0.3 s at 5.5 Hz: at 0.15 s the pitch
        // swings by 0.2%.
        const float vib = 1.0f + 0.004f * std::min(1.0f, x / 0.3f) * std::sin(2 * float(kPi) * 5.5f * x);
        const float env = envelope.next();
        // The saw adds nothing when bite is 0; the second square is 1.004 times sharp and the saw
        // 0.998 times flat.
        const float raw = a.next(hz * vib) * 0.5f + b.next(hz * vib * 1.004f) * 0.5f +
                          bite * 0.15f * edge.next(hz * vib * 0.998f);
        const float s = lp.process(raw) * env * gain;
        m.dry.add(s0 + i, s, 0.1f);
        m.delay.add(s0 + i, s * 0.5f, 0.0f);
        m.reverb.add(s0 + i, s * 0.45f, 0.0f);
    }
}

void chime(SMix &m, double t, int note, float gain)
{
    const long s0 = m.sampleAt(t);
    const float hz = midiHz(float(note));
    // Always 3 s long whatever the note's timing; the sound has no separate release.
    for (int i = 0; i < int(3.0f * kFs); ++i) {
        const float x = float(i) / kFs;
        // The FM index decays from 3 with a 0.6 s time constant, faster than the 0.9 s amplitude
        // decay, so the bright sidebands fade before the tone; at 0.6 s the index is about 1.1.
        const float index = 3.0f * std::exp(-x / 0.6f);
        // A modulator at 3.5 times the carrier gives inharmonic, bell-like partials.
        const float v = std::sin(2 * float(kPi) * hz * x + index * std::sin(2 * float(kPi) * hz * 3.5f * x)) *
                        std::exp(-x / 0.9f) * gain;
        m.dry.add(s0 + i, v, -0.3f);
        m.delay.add(s0 + i, v * 0.4f, 0.3f);
        m.reverb.add(s0 + i, v * 0.7f, 0.0f);
    }
}

void sparkle(SMix &m, double t, int note, float gain, float pan)
{
    const long s0 = m.sampleAt(t);
    const float hz = midiHz(float(note));
    for (int i = 0; i < int(0.4f * kFs); ++i) {
        const float x = float(i) / kFs;
        // At twice the carrier the modulator adds only harmonic partials, and its index halves in
        // about 35 ms.
        const float index = 1.5f * std::exp(-x / 0.05f);
        const float v = std::sin(2 * float(kPi) * hz * x + index * std::sin(2 * float(kPi) * hz * 2.0f * x)) *
                        std::min(1.0f, x / 0.002f) * std::exp(-x / 0.07f) * gain;
        m.dry.add(s0 + i, v, pan);
        m.reverb.add(s0 + i, v * 0.5f, -pan);
    }
}
