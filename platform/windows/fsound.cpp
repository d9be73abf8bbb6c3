// The FSOUND_ calls of the demo on Windows: the track decoded whole at load
// (mp3.cpp), mixed here into waveOut buffers that a thread of ours keeps
// queued. Each buffer starts at the track frame that the performance
// counter says is due when it is heard (platform/playout.h), so the music
// follows the demo's clock, which starts right after FSOUND_PlaySound.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <windows.h>

#include "platform/fsound.h"
#include "platform/playout.h"
#include "platform/windows/clock.h"
#include "platform/windows/mp3.h"

struct FSOUND_SAMPLE {
    std::vector<int16_t> frames;  // stereo at kRate, interleaved
};

namespace {
const float kLayerVersion = 3.61f;
const int kRate = 44100;
// Eight buffers of 1024 frames: 186 ms queued. Four (93 ms) ran dry under
// Wine, which takes whatever is queued at once. More does not help there:
// on a busy machine Wine's own threads stall with ours, and what is queued
// then plays late by the stall (743 ms queued: the sound 0.5 s late), since
// no position tells it. Mixing a buffer takes 31 us.
const int kBuffers = 8;
const int kBufferFrames = 1024;
// How many buffers' position readings the device's lead is taken over
// (186 ms): enough for Wine's 10 ms steps, short enough that a stalled device
// counts soon.
const int kLeads = 8;

// The demo's own counter, from the process's start.
int64_t counterNow()
{
    return layerCounterNow();
}

int64_t counterFrequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

struct SWaveOut {
    bool open = false;
    HWAVEOUT device = nullptr;
    HANDLE wake = nullptr;
    HANDLE thread = nullptr;
    CRITICAL_SECTION lock;
    std::vector<FSOUND_SAMPLE *> samples;
    WAVEHDR headers[kBuffers] = {};
    bool queued[kBuffers] = {};
    std::vector<int16_t> buffers[kBuffers];
    // Guarded by lock: what plays, where it stands against the counter, the
    // frames handed to the device since it last stood still, and the device's
    // latest leads over the counter.
    const FSOUND_SAMPLE *playing = nullptr;
    CPlayout playout{counterFrequency(), kRate};
    int64_t written = 0;
    int64_t leads[kLeads] = {};
    int64_t leadAt = 0;
    bool quit = false;
    // The device failed a write (unplugged, its driver gone): it is opened
    // again on the wave mapper, once a second, from the feeding thread.
    bool lost = false;
    int64_t retryAt = 0;
};

SWaveOut &out()
{
    // Never destroyed: the demo's static destructors call FSOUND_Close.
    static SWaveOut *state = new SWaveOut;
    return *state;
}

int64_t framesPlayed(SWaveOut &s)
{
    MMTIME time = {};
    time.wType = TIME_SAMPLES;
    if (waveOutGetPosition(s.device, &time, sizeof time) == MMSYSERR_NOERROR && time.wType == TIME_SAMPLES)
        return time.u.sample;
    // Without a position, count whole buffers the device has given back.
    int64_t pending = 0;
    for (int i = 0; i < kBuffers; ++i)
        pending += s.queued[i] && !(s.headers[i].dwFlags & WHDR_DONE) ? kBufferFrames : 0;
    return s.written - pending;
}

// Mixes the next buffer of the playing track; false once the track is over.
bool fillBuffer(SWaveOut &s, std::vector<int16_t> &buffer)
{
    const int64_t total = static_cast<int64_t>(s.playing->frames.size() / 2);
    const int64_t now = counterNow();
    const int64_t elapsed = static_cast<int64_t>(s.playout.due(now));
    // Some devices report their position in steps of many milliseconds, and
    // always late: the device's lead over the counter is the largest seen lately.
    s.leads[s.leadAt++ % kLeads] = framesPlayed(s) - elapsed;
    const int64_t seen = std::min<int64_t>(s.leadAt, kLeads);
    const int64_t lead = *std::max_element(s.leads, s.leads + seen);
    const double ahead = static_cast<double>(s.written - (elapsed + lead));
    // Heard when the picture of the same moment is seen.
    s.playout.delay(layerFrameLatency());
    const SPlayoutBlock block = s.playout.next(now, ahead, kBufferFrames);
    if (block.position >= static_cast<double>(total))
        return false;
    playoutRender(s.playing->frames.data(), total, 2, block, buffer.data(), kBufferFrames);
    return true;
}

void feed(SWaveOut &s)
{
    for (int i = 0; i < kBuffers && s.playing; ++i) {
        if (s.queued[i] && !(s.headers[i].dwFlags & WHDR_DONE))
            continue;
        s.queued[i] = false;
        if (!fillBuffer(s, s.buffers[i])) {
            s.playing = nullptr;
            break;
        }
        if (waveOutWrite(s.device, &s.headers[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            s.lost = true;
            s.retryAt = counterNow();
            break;
        }
        s.queued[i] = true;
        s.written += kBufferFrames;
    }
}

// The device, its buffers prepared; false when there is none.
bool openDevice(SWaveOut &s)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = kRate * 4;
    if (waveOutOpen(&s.device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(s.wake), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        s.device = nullptr;
        return false;
    }
    for (int i = 0; i < kBuffers; ++i) {
        s.buffers[i].assign(kBufferFrames * 2, 0);
        s.headers[i] = {};
        s.headers[i].lpData = reinterpret_cast<LPSTR>(s.buffers[i].data());
        s.headers[i].dwBufferLength = kBufferFrames * 4;
        waveOutPrepareHeader(s.device, &s.headers[i], sizeof(WAVEHDR));
        s.queued[i] = false;
    }
    return true;
}

void closeDevice(SWaveOut &s)
{
    if (!s.device)
        return;
    waveOutReset(s.device);
    for (WAVEHDR &header : s.headers)
        waveOutUnprepareHeader(s.device, &header, sizeof(WAVEHDR));
    waveOutClose(s.device);
    s.device = nullptr;
}

// A new device starts from nothing queued; the track resumes where the
// counter says, as after any underrun.
void reopen(SWaveOut &s)
{
    const int64_t now = counterNow();
    if (now < s.retryAt)
        return;
    s.retryAt = now + counterFrequency();
    closeDevice(s);
    if (!openDevice(s))
        return;
    s.lost = false;
    s.written = 0;
    s.leadAt = 0;
    feed(s);
}

DWORD WINAPI feedThread(LPVOID)
{
    SWaveOut &s = out();
    for (;;) {
        // The device signals each finished buffer; the timeout only bounds a lost signal.
        WaitForSingleObject(s.wake, 20);
        EnterCriticalSection(&s.lock);
        const bool quit = s.quit;
        if (!quit && s.lost)
            reopen(s);
        else if (!quit)
            feed(s);
        LeaveCriticalSection(&s.lock);
        if (quit)
            return 0;
    }
}

// Stops what plays and takes every buffer back from the device.
void silence(SWaveOut &s)
{
    EnterCriticalSection(&s.lock);
    s.playing = nullptr;
    waveOutReset(s.device);
    for (bool &queued : s.queued)
        queued = false;
    s.written = 0;
    LeaveCriticalSection(&s.lock);
}

// Stereo at kRate, whatever the file held.
void toOutputFormat(const SPcm &pcm, std::vector<int16_t> &frames)
{
    const int64_t inFrames = static_cast<int64_t>(pcm.samples.size()) / pcm.channels;
    const int64_t outFrames = inFrames * kRate / pcm.rate;
    frames.resize(static_cast<size_t>(outFrames * 2));
    for (int64_t i = 0; i < outFrames; ++i) {
        const int64_t from = i * pcm.rate / kRate;
        for (int c = 0; c < 2; ++c)
            frames[2 * i + c] = pcm.samples[from * pcm.channels + (pcm.channels == 1 ? 0 : c)];
    }
}
}  // namespace

float FSOUND_GetVersion()
{
    return kLayerVersion;
}

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags)
{
    (void)flags;
    SWaveOut &s = out();
    if (s.open)
        return 1;
    if (mixRate != kRate || maxChannels <= 0 || waveOutGetNumDevs() == 0)
        return 0;
    s.wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!s.wake)
        return 0;
    if (!openDevice(s)) {
        CloseHandle(s.wake);
        s.wake = nullptr;
        return 0;
    }
    InitializeCriticalSection(&s.lock);
    s.quit = false;
    s.lost = false;
    s.thread = CreateThread(nullptr, 0, feedThread, nullptr, 0, nullptr);
    if (s.thread)
        SetThreadPriority(s.thread, THREAD_PRIORITY_TIME_CRITICAL);
    s.open = s.thread != nullptr;
    if (!s.open) {
        closeDevice(s);
        DeleteCriticalSection(&s.lock);
        CloseHandle(s.wake);
        s.wake = nullptr;
    }
    return s.open ? 1 : 0;
}

FSOUND_SAMPLE *FSOUND_Sample_Load(int index, const char *name, unsigned int mode, int memLength)
{
    (void)index;  // always a free slot (-1)
    (void)mode;
    (void)memLength;  // names are always file paths
    SWaveOut &s = out();
    SPcm pcm;
    if (!s.open || !decodeMp3File(name, pcm))
        return nullptr;
    FSOUND_SAMPLE *sample = new FSOUND_SAMPLE;
    toOutputFormat(pcm, sample->frames);
    EnterCriticalSection(&s.lock);
    s.samples.push_back(sample);
    LeaveCriticalSection(&s.lock);
    return sample;
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE *sample)
{
    (void)channel;  // one voice: the track
    SWaveOut &s = out();
    if (!s.open || !sample)
        return -1;
    bool known = false;
    for (FSOUND_SAMPLE *loaded : s.samples)
        known = known || loaded == sample;
    if (!known)
        return -1;
    silence(s);
    EnterCriticalSection(&s.lock);
    s.playing = sample;
    s.playout.start(counterNow());
    s.leadAt = 0;
    feed(s);
    LeaveCriticalSection(&s.lock);
    return 0;
}

signed char FSOUND_StopSound(int channel)
{
    SWaveOut &s = out();
    if (!s.open || channel != 0)
        return 0;
    silence(s);
    return 1;
}

void FSOUND_Close()
{
    SWaveOut &s = out();
    if (!s.open)
        return;
    EnterCriticalSection(&s.lock);
    s.quit = true;
    LeaveCriticalSection(&s.lock);
    SetEvent(s.wake);
    WaitForSingleObject(s.thread, INFINITE);
    CloseHandle(s.thread);
    silence(s);
    closeDevice(s);
    CloseHandle(s.wake);
    DeleteCriticalSection(&s.lock);
    for (FSOUND_SAMPLE *sample : s.samples)
        delete sample;
    s.samples.clear();
    s.thread = s.wake = nullptr;
    s.open = false;
}
