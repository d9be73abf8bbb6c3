// One capture: the frames the demo presents, routed to the outputs asked for
// (video, frames folder, stills), with progress, the stop on a signal, and
// what is said at the end.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "tools/capture/frame_folder.h"
#include "tools/capture/options.h"
#include "tools/capture/plan.h"
#include "tools/capture/png_pool.h"
#include "tools/capture/progress.h"
#include "tools/capture/scale.h"
#include "tools/capture/stills.h"
#include "tools/capture/video_output.h"

class CCapture {
public:
    explicit CCapture(const SCaptureOptions &options);

    // Everything that can be checked before the demo starts; says what is wrong.
    bool prepare();
    // Asked before each frame of the layer (frame 0 is the loading screen).
    bool wantFrame(long long layerFrame);
    void onFrame(const unsigned char *rgba, int width, int height);
    // After WinMain: finishes every output, says how it went and gives the
    // exit status.
    int finish(int demoStatus);

private:
    using Clock = std::chrono::steady_clock;

    void stop();
    void fail(const std::string &message);
    void route(const unsigned char *rgba);
    bool stopAsked() const;
    bool finishOutputs();
    void sayInterrupted();
    void summarise();
    void reportTimes();

    const SCaptureOptions &options;
    CFramePlan plan;
    CProgress progress;
    std::unique_ptr<CPictureScaler> scaler;
    std::unique_ptr<CPngPool> pngs;
    std::unique_ptr<CVideoOutput> video;
    std::unique_ptr<CFrameFolder> frames;
    std::unique_ptr<CStills> stills;
    long long current = -1;
    long long lastFrame = -1;
    bool stopping = false;
    bool failed = false;
    Clock::time_point frameStart;
    double renderSeconds = 0.0;
    double pipeSeconds = 0.0;
};

// What the capture says, on the standard error stream.
void say(const std::string &message);
