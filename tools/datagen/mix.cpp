// The buses of the whole track, and summing two of them.
#include "tools/datagen/mix.h"

SMix::SMix()
    : total(size_t(std::lround(kTrackSeconds * kSampleRate))), dry(total), reverb(total), delay(total),
      pump(total, 1.0f)
{
}

void SMix::absorb(const SMix &other)
{
    for (size_t i = 0; i < total; ++i) {
        dry.l[i] += other.dry.l[i];
        dry.r[i] += other.dry.r[i];
        reverb.l[i] += other.reverb.l[i];
        reverb.r[i] += other.reverb.r[i];
        delay.l[i] += other.delay.l[i];
        delay.r[i] += other.delay.r[i];
    }
}
