// Each frame handed to the browser: drawn or skipped as the page asked, kept
// for the page when it wants it, timed for the sound, and then the browser
// runs until it wants the next one.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/web/gl_layer.h"
#include "platform/web/layer.h"
#include "scenes/staging.h"

namespace {
// Frames not drawn are many (a page asking for a late frame has the demo
// step through every one before it): the page gets a turn every so many.
const int64_t kSkippedFramesPerTurn = 32;

// The loading screen is the first frame presented, before the demo's clock
// starts: the timeline's frame k is the one presented after it, k + 1.
int64_t timelineFrame(int64_t presented)
{
    return presented - 1;
}

bool wanted(const SWebLayer &web, int64_t presented)
{
    return web.keptFrames.empty() || presented == 0 ||
           std::binary_search(web.keptFrames.begin(), web.keptFrames.end(), timelineFrame(presented));
}

// "60" or "60000/1001"; false when it is neither.
bool parseRate(const char *text, SFrameRate &rate)
{
    char *end = nullptr;
    const long long num = std::strtoll(text, &end, 10);
    long long den = 1;
    if (*end == '/')
        den = std::strtoll(end + 1, &end, 10);
    if (*end != '\0' || num <= 0 || den <= 0)
        return false;
    rate = SFrameRate{num, den};
    return true;
}
}  // namespace

EM_JS(char *, webParameter, (const char *name), {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value == null ? 0 : allocateUTF8(value);
});
EM_JS(void, webKeepFrame, (double frame, const unsigned char *rgba, int width, int height), {
    if (Module.keepFrame)
        Module.keepFrame(frame, HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});
// Resolves on the browser's next animation frame, or at once (a turn of the
// event loop) for a frame that was not drawn.
EM_JS(void, webNextFrame, (bool drawn), {
    if (drawn)
        Module.framesShown = (Module.framesShown || 0) + 1;
    Asyncify.handleSleep(function(wakeUp) {
        if (drawn)
            requestAnimationFrame(function() { wakeUp(); });
        else
            setTimeout(wakeUp, 0);
    });
});

void layerReadParameters()
{
    SWebLayer &web = layer();
    char *clock = webParameter("clock");
    web.virtualClock = clock && std::string(clock) == "virtual";
    std::free(clock);
    if (char *fps = webParameter("fps")) {
        parseRate(fps, web.frameRate);
        std::free(fps);
    }
    // Demo times whose nearest frames the page wants, on the virtual clock.
    if (char *at = webParameter("at")) {
        for (char *p = at; *p;) {
            char *end = nullptr;
            const double t = std::strtod(p, &end);
            if (end == p)
                break;
            web.keptFrames.push_back(std::llround(t * web.frameRate.num / web.frameRate.den));
            p = *end == ',' ? end + 1 : end;
        }
        std::free(at);
        std::sort(web.keptFrames.begin(), web.keptFrames.end());
        if (!web.virtualClock)
            web.keptFrames.clear();
    }
    if (char *textures = webParameter("textures")) {
        glLayerSetTexturesOff(std::string(textures) == "off");
        std::free(textures);
    }
    glLayerSetDrawing(wanted(web, 0));
}

void layerPresent()
{
    SWebLayer &web = layer();
    glLayerFinishFrame();
    const int64_t frame = timelineFrame(web.presentedFrames);
    const bool drawn = wanted(web, web.presentedFrames);
    if (drawn && frame >= 0 && !web.keptFrames.empty()) {
        std::vector<unsigned char> rgba(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
        glLayerReadFrame(kFrameWidth, kFrameHeight, rgba.data());
        webKeepFrame(static_cast<double>(frame), rgba.data(), kFrameWidth, kFrameHeight);
    }
    ++web.presentedFrames;
    glLayerSetDrawing(wanted(web, web.presentedFrames));
    if (drawn || web.presentedFrames % kSkippedFramesPerTurn == 0)
        webNextFrame(drawn);
    if (!web.virtualClock)
        layerFrameLatency().presented(layerRealCounter());
}
