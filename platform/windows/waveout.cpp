// The sound back end on Windows (platform/sound_output.h): waveOut buffers
// that a thread of ours keeps queued, each filled by the front end as it is
// queued, with how many frames the device still holds ahead of it.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <windows.h>

#include "platform/windows/clock.h"
#include "platform/windows/waveout.h"

namespace {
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

int64_t counterFrequency()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}
}  // namespace

struct SWaveOut {
    int rate = 0;
    HWAVEOUT device = nullptr;
    HANDLE wake = nullptr;
    HANDLE thread = nullptr;
    CRITICAL_SECTION lock;
    WAVEHDR headers[kBuffers] = {};
    bool queued[kBuffers] = {};
    std::vector<int16_t> buffers[kBuffers];
    // Guarded by lock: the frames handed to the device since it last stood
    // still, and the device's latest leads over the counter.
    int64_t written = 0;
    int64_t leads[kLeads] = {};
    int64_t leadAt = 0;
    bool quit = false;
    // Nothing is queued before the track starts: a device fed silence through
    // the loading screen (Wine's sound server) played the track ~40 ms later.
    bool started = false;
    // The device failed a write (unplugged, its driver gone): it is opened
    // again on the wave mapper, once a second, from the feeding thread.
    bool lost = false;
    int64_t retryAt = 0;
};

namespace {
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

// The frames the device still holds ahead of a buffer queued now. Some
// devices report their position in steps of many milliseconds, and always
// late: the device's lead over the counter is the largest seen lately.
double framesAhead(SWaveOut &s)
{
    const int64_t elapsed =
        static_cast<int64_t>(static_cast<double>(layerCounterNow()) * s.rate / counterFrequency());
    s.leads[s.leadAt++ % kLeads] = framesPlayed(s) - elapsed;
    const int64_t seen = std::min<int64_t>(s.leadAt, kLeads);
    const int64_t lead = *std::max_element(s.leads, s.leads + seen);
    return static_cast<double>(s.written - (elapsed + lead));
}

void feed(SWaveOut &s)
{
    for (int i = 0; i < kBuffers; ++i) {
        if (s.queued[i] && !(s.headers[i].dwFlags & WHDR_DONE))
            continue;
        s.queued[i] = false;
        soundFill(s.buffers[i].data(), kBufferFrames, framesAhead(s));
        if (waveOutWrite(s.device, &s.headers[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            s.lost = true;
            s.retryAt = layerCounterNow();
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
    format.nSamplesPerSec = s.rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = s.rate * 4;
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

// Takes every buffer back from the device: it then holds nothing. Under lock.
void drop(SWaveOut &s)
{
    waveOutReset(s.device);
    for (bool &queued : s.queued)
        queued = false;
    s.written = 0;
    s.leadAt = 0;
}

// A new device starts from nothing queued; the track resumes where the
// counter says, as after any underrun.
void reopen(SWaveOut &s)
{
    const int64_t now = layerCounterNow();
    if (now < s.retryAt)
        return;
    s.retryAt = now + counterFrequency();
    closeDevice(s);
    if (!openDevice(s))
        return;
    s.lost = false;
    s.written = 0;
    s.leadAt = 0;
    if (s.started)
        feed(s);
}

DWORD WINAPI feedThread(LPVOID data)
{
    SWaveOut &s = *static_cast<SWaveOut *>(data);
    for (;;) {
        // The device signals each finished buffer; the timeout only bounds a lost signal.
        WaitForSingleObject(s.wake, 20);
        EnterCriticalSection(&s.lock);
        const bool quit = s.quit;
        if (!quit && s.lost)
            reopen(s);
        else if (!quit && s.started)
            feed(s);
        LeaveCriticalSection(&s.lock);
        if (quit)
            return 0;
    }
}
}  // namespace

bool CWaveOutput::open(int rate)
{
    SWaveOut *s = new SWaveOut;
    s->rate = rate;
    s->wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!s->wake || !openDevice(*s)) {
        if (s->wake)
            CloseHandle(s->wake);
        delete s;
        return false;
    }
    InitializeCriticalSection(&s->lock);
    s->thread = CreateThread(nullptr, 0, feedThread, s, 0, nullptr);
    if (!s->thread) {
        closeDevice(*s);
        DeleteCriticalSection(&s->lock);
        CloseHandle(s->wake);
        delete s;
        return false;
    }
    SetThreadPriority(s->thread, THREAD_PRIORITY_TIME_CRITICAL);
    out_ = s;
    return true;
}

void CWaveOutput::start()
{
    // The first buffers are queued before the track's start returns.
    EnterCriticalSection(&out_->lock);
    drop(*out_);
    out_->started = true;
    if (!out_->lost)
        feed(*out_);
    LeaveCriticalSection(&out_->lock);
}

void CWaveOutput::close()
{
    SWaveOut *s = out_;
    if (!s)
        return;
    EnterCriticalSection(&s->lock);
    s->quit = true;
    LeaveCriticalSection(&s->lock);
    SetEvent(s->wake);
    WaitForSingleObject(s->thread, INFINITE);
    CloseHandle(s->thread);
    closeDevice(*s);
    CloseHandle(s->wake);
    DeleteCriticalSection(&s->lock);
    delete s;
    out_ = nullptr;
}
