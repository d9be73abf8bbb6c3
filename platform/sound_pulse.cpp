// Sound output through PulseAudio's protocol, which PulseAudio and PipeWire
// (through pipewire-pulse) both serve. Unlike SDL's audio it tells how long
// each block written will wait before it is heard, so every block can start
// where the counter says it must.
#include <pulse/pulseaudio.h>

#include <cstdio>
#include <vector>

#include "platform/layer.h"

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

void onStateChange(SPulseOutput *pulse)
{
    pa_threaded_mainloop_signal(pulse->loop, 0);
}

void requestTiming(SPulseOutput *pulse);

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
        layerSoundFill(pulse->block.data(), pulse->blockFrames, latency * pulse->rate);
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
        [](pa_stream *, int, void *data) {
            SPulseOutput *pulse = static_cast<SPulseOutput *>(data);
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

// Waits, with the loop locked, until `ready` says yes or `failed` says the
// attempt is over.
template <typename Ready, typename Failed> bool waitFor(SPulseOutput *pulse, Ready ready, Failed failed)
{
    while (!ready()) {
        if (failed())
            return false;
        pa_threaded_mainloop_wait(pulse->loop);
    }
    return true;
}

bool connectContext(SPulseOutput *pulse)
{
    pulse->context = pa_context_new(pa_threaded_mainloop_get_api(pulse->loop), "fjolbar");
    if (!pulse->context)
        return false;
    pa_context_set_state_callback(
        pulse->context, [](pa_context *, void *data) { onStateChange(static_cast<SPulseOutput *>(data)); },
        pulse);
    // Starting a server is not the demo's business: without one, SDL's audio.
    if (pa_context_connect(pulse->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    pa_context *context = pulse->context;
    return waitFor(
        pulse, [&] { return pa_context_get_state(context) == PA_CONTEXT_READY; },
        [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)); });
}

bool connectStream(SPulseOutput *pulse)
{
    const pa_sample_spec format = {PA_SAMPLE_S16NE, static_cast<uint32_t>(pulse->rate), 2};
    pulse->stream = pa_stream_new(pulse->context, "fjolbar", &format, nullptr);
    if (!pulse->stream)
        return false;
    pa_stream *stream = pulse->stream;
    pulse->blockFrames = static_cast<int>(pulse->rate * kBlockSeconds);
    pulse->block.assign(static_cast<size_t>(pulse->blockFrames) * 2, 0);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength =
        static_cast<uint32_t>(pa_usec_to_bytes(static_cast<pa_usec_t>(kBufferSeconds * 1e6), &format));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(pulse->block.size() * sizeof(int16_t));
    attr.fragsize = static_cast<uint32_t>(-1);
    pa_stream_set_state_callback(
        stream, [](pa_stream *, void *data) { onStateChange(static_cast<SPulseOutput *>(data)); }, pulse);
    pa_stream_set_write_callback(
        stream, [](pa_stream *, size_t, void *data) { pump(static_cast<SPulseOutput *>(data)); }, pulse);
    const auto flags = PA_STREAM_ADJUST_LATENCY;
    if (pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr) != 0)
        return false;
    return waitFor(
        pulse, [&] { return pa_stream_get_state(stream) == PA_STREAM_READY; },
        [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)); });
}
}  // namespace

bool layerPulseOpen(int rate)
{
    SPulseOutput *pulse = new SPulseOutput;
    layer().sound.pulse = pulse;
    pulse->rate = rate;
    pulse->loop = pa_threaded_mainloop_new();
    if (!pulse->loop || pa_threaded_mainloop_start(pulse->loop) < 0) {
        layerPulseClose();
        return false;
    }
    pa_threaded_mainloop_lock(pulse->loop);
    const bool ok = connectContext(pulse) && connectStream(pulse);
    pa_threaded_mainloop_unlock(pulse->loop);
    if (!ok)
        layerPulseClose();
    return ok;
}

void layerPulseRestart()
{
    SPulseOutput *pulse = layer().sound.pulse;
    pa_threaded_mainloop_lock(pulse->loop);
    pa_operation *flush = pa_stream_flush(pulse->stream, nullptr, nullptr);
    if (flush)
        pa_operation_unref(flush);
    ++pulse->flushes;
    pa_threaded_mainloop_unlock(pulse->loop);
}

void layerPulseClose()
{
    SPulseOutput *pulse = layer().sound.pulse;
    if (!pulse)
        return;
    if (pulse->loop)
        pa_threaded_mainloop_stop(pulse->loop);
    if (pulse->stream) {
        pa_stream_disconnect(pulse->stream);
        pa_stream_unref(pulse->stream);
    }
    if (pulse->context) {
        pa_context_disconnect(pulse->context);
        pa_context_unref(pulse->context);
    }
    if (pulse->loop)
        pa_threaded_mainloop_free(pulse->loop);
    delete pulse;
    layer().sound.pulse = nullptr;
}
