// What the FSOUND_ front end needs of the browser: Web Audio as the output
// (a script processor that asks the front end for each block), the layer's
// counter, the picture's latency and the browser's own MP3 decoder.
#include <emscripten.h>

#include <cstdlib>
#include <vector>

#include "platform/sound_output.h"
#include "platform/web/layer.h"

namespace {
const int64_t kCounterFrequency = 1000000000;

// The page's audio context (made on the start click, as browsers ask) and a
// processor node feeding it. Its blocks are filled on the page's thread
// whenever the browser runs it, between the demo's frames.
class CWebAudioOutput : public CSoundOutput {
public:
    bool open(int rate);
    // What the node holds is silence, counted as ahead; the page is told
    // when the track starts (the demo's clock starts with it).
    void start() override;
    void close() override;
    ~CWebAudioOutput() override { close(); }

private:
    bool open_ = false;
};
}  // namespace

EM_JS(int, webAudioOpen, (int rate), {
    var context = Module.audioContext;
    if (!context || context.sampleRate != rate)
        return 0;
    // Deep enough to outlast a slow frame, since blocks are filled between frames.
    var frames = 8192;
    var node = context.createScriptProcessor(frames, 0, 2);
    var block = _malloc(frames * 4);
    node.onaudioprocess = function(event)
    {
        var output = event.outputBuffer;
        // Frames still to play before this block is heard: the time until
        // its start, and the output's own latency after that.
        var latency = context.outputLatency || context.baseLatency || 0;
        var ahead = ((event.playbackTime - context.currentTime) + latency) * rate;
        _soundFillFromPage(block, output.length, Math.max(ahead, 0));
        var samples = HEAP16.subarray(block >> 1, (block >> 1) + output.length * 2);
        var left = output.getChannelData(0);
        var right = output.getChannelData(1);
        for (var i = 0; i < output.length; ++i) {
            left[i] = samples[2 * i] / 32768;
            right[i] = samples[2 * i + 1] / 32768;
        }
    };
    node.connect(context.destination);
    Module.soundNode = node;
    if (context.state != "running")
        context.resume();
    return 1;
});

EM_JS(void, webAudioClose, (), {
    if (Module.soundNode) {
        Module.soundNode.onaudioprocess = null;
        Module.soundNode.disconnect();
        Module.soundNode = null;
    }
});

// The file from the page's file system through the browser's decoder, as
// interleaved 16-bit stereo at `rate`; 0 frames when it does not decode.
EM_JS(void, webDecodeTrack, (const char *path, int rate, int **samples, int *frames), {
    Asyncify.handleSleep(function(wakeUp) {
        var done = function(buffer)
        {
            var count = buffer ? buffer.length : 0;
            var out = count ? _malloc(count * 4) : 0;
            if (count) {
                var left = buffer.getChannelData(0);
                var right = buffer.numberOfChannels > 1 ? buffer.getChannelData(1) : left;
                var pcm = HEAP16.subarray(out >> 1, (out >> 1) + count * 2);
                for (var i = 0; i < count; ++i) {
                    pcm[2 * i] = Math.max(-32768, Math.min(32767, Math.round(left[i] * 32768)));
                    pcm[2 * i + 1] = Math.max(-32768, Math.min(32767, Math.round(right[i] * 32768)));
                }
            }
            HEAP32[samples >> 2] = out;
            HEAP32[frames >> 2] = count;
            wakeUp();
        };
        var bytes;
        try {
            bytes = FS.readFile(UTF8ToString(path));
        } catch (e) {
            done(null);
            return;
        }
        var decoder = new OfflineAudioContext(2, 1, rate);
        decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
            .then(
                done, function() { done(null); });
    });
});

extern "C" EMSCRIPTEN_KEEPALIVE void soundFillFromPage(int16_t *out, int frames, double aheadFrames)
{
    soundFill(out, frames, aheadFrames);
}

EM_JS(void, webAudioTrackStarted, (), { Module.trackStarted = performance.now(); });

void CWebAudioOutput::start()
{
    webAudioTrackStarted();
}

bool CWebAudioOutput::open(int rate)
{
    open_ = webAudioOpen(rate) != 0;
    return open_;
}

void CWebAudioOutput::close()
{
    if (open_)
        webAudioClose();
    open_ = false;
}

CSoundOutput *soundOpenOutput(int rate)
{
    CWebAudioOutput *output = new CWebAudioOutput;
    if (output->open(rate))
        return output;
    delete output;
    return nullptr;
}

int64_t soundCounter()
{
    return layerRealCounter();
}

int64_t soundCounterFrequency()
{
    return kCounterFrequency;
}

double soundPictureLatency()
{
    return layerFrameLatency().seconds();
}

bool soundDecode(const char *path, int rate, std::vector<int16_t> &frames)
{
    int *samples = nullptr;
    int count = 0;
    webDecodeTrack(path, rate, &samples, &count);
    if (!samples || count <= 0)
        return false;
    const int16_t *pcm = reinterpret_cast<const int16_t *>(samples);
    frames.assign(pcm, pcm + static_cast<size_t>(count) * 2);
    std::free(samples);
    return true;
}
