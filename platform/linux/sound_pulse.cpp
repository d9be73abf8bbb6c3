// Sound output through PulseAudio's protocol, which PulseAudio and PipeWire
// (through pipewire-pulse) both serve. Unlike SDL's audio it tells how long
// each block written will wait before it is heard, so every block can start
// where the counter says it must.
#include <pulse/pulseaudio.h>

#include <cstdio>
#include <vector>

#include "platform/linux/layer.h"
#include "platform/linux/outputs.h"

struct SPulseOutput {
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    pa_stream *stream = nullptr;
    int rate = 0;
    int blockFrames = 0;
    std::vector<int16_t> block;
    bool timingAsked = false;
    // Timing reports asked for before the last flush describe what it dropped.
    int flushes = 0;
    int timingAskedAfter = 0;  // the flushes before the report on its way
    int timingAfter = -1;      // the flushes before the report in hand
    // Once open, a server that goes away is connected to again, from the
    // loop's own thread: the frame loop never waits for it.
    bool running = false;
    bool lost = false;  // said so, and not back yet
    pa_time_event *timer = nullptr;
    bool timerChecksAttempt = false;  // else it starts the next attempt
};

namespace {
// Written in blocks of 10 ms: each starts where the counter says it must, so
// a smaller block only costs more calls.
const double kBlockSeconds = 0.01;
// What the server holds ahead of the ear. The demo is not interactive, so a
// long buffer costs nothing but the silent first moments of the track; it
// has to outlast the stalls of a loaded machine. Measured with PulseAudio on
// two cores, load average 10 and three more busy processes: 50 ms underran
// twice in 40 s, 100 and 250 ms never (PipeWire never underran at any size).
const double kBufferSeconds = 0.25;

// How long a server may take to accept the stream. A frozen one never
// answers, and nothing else would end the wait; a live one answers in
// milliseconds, a loaded one in a few hundred.
const double kConnectSeconds = 3.0;
// Between attempts to reach a server that went away.
const double kRetrySeconds = 1.0;

void say(const char *format, const char *server)
{
    std::fprintf(stderr, format, server && *server ? server : "the default sound server");
    std::fflush(stderr);
}

void requestTiming(SPulseOutput *pulse);
void scheduleAttempt(SPulseOutput *pulse, double seconds, bool checks);
void onContextState(SPulseOutput *pulse);

// Seconds until a frame written now will be heard: what the server held at
// its last timing report, less the time since, plus the sink's own delay.
// libpulse's interpolation is not used: with PipeWire its estimate of the
// server's clock wanders by 2 % for seconds at a time.
bool latencyNow(SPulseOutput *pulse, double &seconds)
{
    const pa_timing_info *info = pa_stream_get_timing_info(pulse->stream);
    if (!info || info->write_index_corrupt || info->read_index_corrupt ||
        pulse->timingAfter != pulse->flushes)
        return false;
    const double bytesPerSecond = 2.0 * sizeof(int16_t) * pulse->rate;
    seconds = (info->write_index - info->read_index) / bytesPerSecond + info->sink_usec * 1e-6;
    if (info->playing)
        seconds -= pa_timeval_age(&info->timestamp) * 1e-6;
    return true;
}

// Writes whole blocks while the server has room for them. Until the server
// has told its timing (at first and after a flush) nothing is written: the
// report, when it comes, calls again.
void pump(SPulseOutput *pulse)
{
    if (!pulse->stream || pa_stream_get_state(pulse->stream) != PA_STREAM_READY)
        return;
    const size_t blockBytes = pulse->block.size() * sizeof(int16_t);
    for (;;) {
        const size_t room = pa_stream_writable_size(pulse->stream);
        if (room == static_cast<size_t>(-1) || room < blockBytes)
            return;
        double latency = 0.0;
        if (!latencyNow(pulse, latency)) {
            requestTiming(pulse);
            return;
        }
        soundFill(pulse->block.data(), pulse->blockFrames, latency * pulse->rate);
        if (pa_stream_write(pulse->stream, pulse->block.data(), blockBytes, nullptr, 0, PA_SEEK_RELATIVE) !=
            0)
            return;
        requestTiming(pulse);
    }
}

// One timing report asked for at a time, each as soon as the last is in, so
// that the next block's latency comes from a fresh one.
void requestTiming(SPulseOutput *pulse)
{
    if (pulse->timingAsked)
        return;
    pa_operation *update = pa_stream_update_timing_info(
        pulse->stream,
        [](pa_stream *stream, int, void *data) {
            SPulseOutput *pulse = static_cast<SPulseOutput *>(data);
            if (stream != pulse->stream)
                return;  // a report of a stream since dropped
            pulse->timingAsked = false;
            pulse->timingAfter = pulse->timingAskedAfter;
            pump(pulse);
        },
        pulse);
    if (update) {
        pulse->timingAsked = true;
        pulse->timingAskedAfter = pulse->flushes;
        pa_operation_unref(update);
    }
}

// The connection and its stream go, quietly: their callbacks are taken off
// first, so that dropping them is not taken for the server going away.
void dropConnection(SPulseOutput *pulse)
{
    if (pulse->stream) {
        pa_stream_set_state_callback(pulse->stream, nullptr, nullptr);
        pa_stream_set_write_callback(pulse->stream, nullptr, nullptr);
        pa_stream_disconnect(pulse->stream);
        pa_stream_unref(pulse->stream);
        pulse->stream = nullptr;
    }
    if (pulse->context) {
        pa_context_set_state_callback(pulse->context, nullptr, nullptr);
        pa_context_disconnect(pulse->context);
        pa_context_unref(pulse->context);
        pulse->context = nullptr;
    }
    pulse->timingAsked = false;
    pulse->timingAfter = -1;
}

// The server went away, or did not answer in time: once open, it is tried
// again shortly, on the loop's thread.
void connectionLost(SPulseOutput *pulse)
{
    if (!pulse->running)
        return;
    if (!pulse->lost && pulse->context)
        say("fjolbar: lost the sound server %s; trying to reach it again\n",
            pa_context_get_server(pulse->context));
    pulse->lost = true;
    scheduleAttempt(pulse, kRetrySeconds, false);
}

void onStreamState(SPulseOutput *pulse)
{
    const pa_stream_state_t state = pa_stream_get_state(pulse->stream);
    if (state == PA_STREAM_READY && pulse->lost) {
        pulse->lost = false;
        say("fjolbar: reached the sound server %s again; the track plays on\n",
            pa_context_get_server(pulse->context));
    }
    if (!PA_STREAM_IS_GOOD(state))
        connectionLost(pulse);
    pa_threaded_mainloop_signal(pulse->loop, 0);
}

bool startStream(SPulseOutput *pulse)
{
    const pa_sample_spec format = {PA_SAMPLE_S16NE, static_cast<uint32_t>(pulse->rate), 2};
    pulse->stream = pa_stream_new(pulse->context, "fjolbar", &format, nullptr);
    if (!pulse->stream)
        return false;
    pulse->blockFrames = static_cast<int>(pulse->rate * kBlockSeconds);
    pulse->block.assign(static_cast<size_t>(pulse->blockFrames) * 2, 0);
    pulse->timingAsked = false;
    pulse->timingAfter = -1;
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength =
        static_cast<uint32_t>(pa_usec_to_bytes(static_cast<pa_usec_t>(kBufferSeconds * 1e6), &format));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(pulse->block.size() * sizeof(int16_t));
    attr.fragsize = static_cast<uint32_t>(-1);
    pa_stream_set_state_callback(
        pulse->stream, [](pa_stream *, void *data) { onStreamState(static_cast<SPulseOutput *>(data)); },
        pulse);
    pa_stream_set_write_callback(
        pulse->stream, [](pa_stream *, size_t, void *data) { pump(static_cast<SPulseOutput *>(data)); },
        pulse);
    const auto flags = PA_STREAM_ADJUST_LATENCY;
    return pa_stream_connect_playback(pulse->stream, nullptr, &attr, flags, nullptr, nullptr) == 0;
}

void onContextState(SPulseOutput *pulse)
{
    const pa_context_state_t state = pa_context_get_state(pulse->context);
    if (state == PA_CONTEXT_READY && !pulse->stream && !startStream(pulse))
        connectionLost(pulse);
    if (!PA_CONTEXT_IS_GOOD(state))
        connectionLost(pulse);
    pa_threaded_mainloop_signal(pulse->loop, 0);
}

// Asks for the connection and its stream; the state callbacks carry on.
bool startConnection(SPulseOutput *pulse)
{
    pulse->context = pa_context_new(pa_threaded_mainloop_get_api(pulse->loop), "fjolbar");
    if (!pulse->context)
        return false;
    pa_context_set_state_callback(
        pulse->context, [](pa_context *, void *data) { onContextState(static_cast<SPulseOutput *>(data)); },
        pulse);
    // Starting a server is not the demo's business: without one, SDL's audio.
    return pa_context_connect(pulse->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

bool streamReady(const SPulseOutput *pulse)
{
    return pulse->stream && pa_stream_get_state(pulse->stream) == PA_STREAM_READY;
}

bool attemptFailed(const SPulseOutput *pulse)
{
    if (!pulse->context)
        return true;
    const pa_context_state_t state = pa_context_get_state(pulse->context);
    return !PA_CONTEXT_IS_GOOD(state) || (state == PA_CONTEXT_READY && !pulse->stream) ||
           (pulse->stream && !PA_STREAM_IS_GOOD(pa_stream_get_state(pulse->stream)));
}

// On the loop's thread: a new attempt, or the end of one that took too long.
void onTimer(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *data)
{
    SPulseOutput *pulse = static_cast<SPulseOutput *>(data);
    if (!pulse->running)
        return;
    if (pulse->timerChecksAttempt) {
        if (!streamReady(pulse)) {
            dropConnection(pulse);
            scheduleAttempt(pulse, kRetrySeconds, false);
        }
        return;
    }
    dropConnection(pulse);
    if (!startConnection(pulse)) {
        dropConnection(pulse);
        scheduleAttempt(pulse, kRetrySeconds, false);
        return;
    }
    scheduleAttempt(pulse, kConnectSeconds, true);
}

void scheduleAttempt(SPulseOutput *pulse, double seconds, bool checks)
{
    timeval when;
    pa_gettimeofday(&when);
    pa_timeval_add(&when, static_cast<pa_usec_t>(seconds * 1e6));
    pulse->timerChecksAttempt = checks;
    pa_mainloop_api *api = pa_threaded_mainloop_get_api(pulse->loop);
    if (pulse->timer)
        api->time_restart(pulse->timer, &when);
    else
        pulse->timer = api->time_new(api, &when, onTimer, pulse);
}
}  // namespace

EPulseOpen CPulseOutput::open(int rate)
{
    SPulseOutput *pulse = new SPulseOutput;
    pulse_ = pulse;
    pulse->rate = rate;
    pulse->loop = pa_threaded_mainloop_new();
    if (!pulse->loop || pa_threaded_mainloop_start(pulse->loop) < 0) {
        close();
        return EPulseOpen::NoServer;
    }
    pa_threaded_mainloop_lock(pulse->loop);
    EPulseOpen result = startConnection(pulse) ? EPulseOpen::NoAnswer : EPulseOpen::NoServer;
    // Not a plain wait on the loop: the user may end the demo meanwhile,
    // and a frozen server would never end it.
    const int64_t deadline = layerRealCounter() + static_cast<int64_t>(kConnectSeconds * 1e9);
    bool stopAsked = false;
    while (result == EPulseOpen::NoAnswer) {
        if (streamReady(pulse)) {
            result = EPulseOpen::Opened;
        } else if (attemptFailed(pulse)) {
            result = EPulseOpen::NoServer;
        } else if (stopAsked || layerRealCounter() > deadline) {
            break;
        } else {
            pa_threaded_mainloop_unlock(pulse->loop);
            stopAsked = layerStopAsked();
            SDL_Delay(5);
            pa_threaded_mainloop_lock(pulse->loop);
        }
    }
    if (result == EPulseOpen::NoAnswer && !stopAsked)
        say("fjolbar: the sound server %s does not answer; the demo plays silent\n",
            pa_context_get_server(pulse->context));
    pulse->running = result == EPulseOpen::Opened;
    pa_threaded_mainloop_unlock(pulse->loop);
    if (result != EPulseOpen::Opened)
        close();
    return result;
}

void CPulseOutput::start()
{
    SPulseOutput *pulse = pulse_;
    if (!pulse)
        return;
    pa_threaded_mainloop_lock(pulse->loop);
    if (streamReady(pulse)) {
        pa_operation *flush = pa_stream_flush(pulse->stream, nullptr, nullptr);
        if (flush)
            pa_operation_unref(flush);
    }
    ++pulse->flushes;
    pa_threaded_mainloop_unlock(pulse->loop);
}

void CPulseOutput::close()
{
    SPulseOutput *pulse = pulse_;
    if (!pulse)
        return;
    if (pulse->loop) {
        pa_threaded_mainloop_lock(pulse->loop);
        pulse->running = false;
        pa_threaded_mainloop_unlock(pulse->loop);
        pa_threaded_mainloop_stop(pulse->loop);
    }
    dropConnection(pulse);
    if (pulse->loop)
        pa_threaded_mainloop_free(pulse->loop);  // with the timer
    delete pulse;
    pulse_ = nullptr;
}
