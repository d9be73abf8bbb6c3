// Delay, reverb and master.
#include "tools/datagen/effects.h"

#include <cmath>
#include <thread>

namespace {

// Four combs run in parallel into wet, then two allpasses in series, and the result is added at
// 0.12 to out, leaving the dry signal in place. Each right-channel delay is its left one plus 23
// samples, which decorrelates the sides.
void reverberateChannel(const std::vector<float> &in, std::vector<float> &out, int channel)
{
    const int combs[2][4] = {{1557, 1617, 1491, 1422}, {1580, 1640, 1514, 1445}};
    const int allpasses[2][2] = {{225, 556}, {248, 579}};
    const size_t total = in.size();
    std::vector<float> wet(total, 0.0f);
    for (int c = 0; c < 4; ++c) {
        // Each comb line is twice its table length; the one-pole low-pass in its loop, fed back at
        // 0.84, dulls every repeat.
        std::vector<float> line(size_t(combs[channel][c] * 2), 0.0f);
        float damp = 0;
        size_t pos = 0;
        for (size_t i = 0; i < total; ++i) {
            const float y = line[pos];
            damp = y * 0.6f + damp * 0.4f;
            line[pos] = in[i] + damp * 0.84f;
            wet[i] += y;
            if (++pos == line.size())
                pos = 0;
        }
    }
    for (int a = 0; a < 2; ++a) {
        std::vector<float> line(size_t(allpasses[channel][a]), 0.0f);
        size_t pos = 0;
        for (size_t i = 0; i < total; ++i) {
            const float buffered = line[pos];
            const float y = -wet[i] + buffered;
            line[pos] = wet[i] + buffered * 0.5f;
            wet[i] = y;
            if (++pos == line.size())
                pos = 0;
        }
    }
    for (size_t i = 0; i < total; ++i)
        out[i] += wet[i] * 0.12f;
}

}  // namespace

// Only the left line takes input. An impulse sounds left after d at 0.6, right after 2d at 0.27,
// and left after 3d at about 0.12.
void pingPongDelay(SMix &m, double echo)
{
    const size_t d = size_t(echo * kSampleRate), total = m.total;
    std::vector<float> dl(total, 0.0f), dr(total, 0.0f);
    for (size_t i = 0; i < total; ++i) {
        const float fromR = i >= d ? dr[i - d] : 0.0f, fromL = i >= d ? dl[i - d] : 0.0f;
        dl[i] = m.delay.l[i] + m.delay.r[i] + fromR * 0.45f;  // mono in, bounced left then right
        dr[i] = fromL * 0.45f;
        m.dry.l[i] += (i >= d ? dl[i - d] : 0.0f) * 0.6f;
        m.dry.r[i] += (i >= d ? dr[i - d] : 0.0f) * 0.6f;
        // The reverb bus is fed here, so this must run before reverberate.
        m.reverb.l[i] += dl[i] * 0.1f;
        m.reverb.r[i] += dr[i] * 0.1f;
    }
}

void reverberate(SMix &m)
{
    // The two threads touch disjoint vectors, the right buffers and the left ones, so they share
    // no state.
    std::thread right(reverberateChannel, std::cref(m.reverb.r), std::ref(m.dry.r), 1);
    reverberateChannel(m.reverb.l, m.dry.l, 0);
    right.join();
}

SStereo master(const SMix &m, const std::vector<float> &level)
{
    SStereo out;
    out.left.resize(m.total);
    out.right.resize(m.total);
    // The fade runs from kRoomFadeFrom to 0.2 s before the track ends and is squared below:
    // halfway through it is 0.25.
    const float fadeFrom = float(kRoomFadeFrom), fadeLength = float(kTrackSeconds - 0.2 - kRoomFadeFrom);
    float dcL = 0, dcR = 0, prevL = 0, prevR = 0, lowL = 0, lowR = 0;
    const float kDc = 1.0f - 2.0f * float(kPi) * 20.0f / kFs;
    // A shelf lifting what lies above 500 Hz by 6 dB: without it the kick and
    // bass outweigh everything the melody and drums say.
    const float kLow = 1.0f - std::exp(-2.0f * float(kPi) * 500.0f / kFs), kLift = 1.0f;
    for (size_t i = 0; i < m.total; ++i) {
        // The fade is reached kCodecDelay samples earlier in the buffer than its demo time.
        const float t = float(i + kCodecDelay) / kFs;
        float fade = t > fadeFrom ? std::max(0.0f, 1.0f - (t - fadeFrom) / fadeLength) : 1.0f;
        // level must hold at least m.total gains.
        fade *= fade * level[i];
        // This is a one-pole low-pass at 500 Hz; adding kLift times what lies above it doubles
        // that part.
        lowL += kLow * (m.dry.l[i] - lowL);
        lowR += kLow * (m.dry.r[i] - lowR);
        const float l = (m.dry.l[i] + kLift * (m.dry.l[i] - lowL)) * fade,
                    r = (m.dry.r[i] + kLift * (m.dry.r[i] - lowR)) * fade;
        // One-pole DC blocker: the mix carries no offset.
        dcL = l - prevL + kDc * dcL;
        dcR = r - prevR + kDc * dcR;
        prevL = l;
        prevR = r;
        out.left[i] = dcL;
        out.right[i] = dcR;
    }
    return out;
}
