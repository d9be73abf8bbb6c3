// The capture's run: frames to outputs, the stop, and the closing words.
#include "tools/capture/capture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include "app/datafiles.h"
#include "app/demo.h"
#include "platform/platform.h"
#include "scenes/staging.h"
#include "tools/capture/interrupt.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    // Wall-clock seconds on the steady clock, as a fraction.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double childCpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    // User plus system CPU of the children already waited for, the microseconds of both scaled by
    // 1e6.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

void say(const std::string &message)
{
    // Flushed at once so the line keeps its place among progress output on the same stream.
    std::fprintf(stderr, "fjolbar-capture: %s\n", message.c_str());
    std::fflush(stderr);
}

CCapture::CCapture(const SCaptureOptions &o)
    : options(o), plan(o), progress(plan.expectedFrames(), o.rate, stderr, isatty(STDERR_FILENO) != 0)
{
    // A scaler exists only when the requested size differs from the demo's frame size; otherwise
    // the PNG pool gets null.
    if (options.width != kFrameWidth || options.height != kFrameHeight)
        scaler.reset(new CPictureScaler(kFrameWidth, kFrameHeight, options.width, options.height));
    // The PNG pool is made before the frames folder and the stills, which both keep a reference to
    // it.
    if (!options.framesDir.empty() || !options.times.empty())
        pngs.reset(new CPngPool(kFrameWidth, kFrameHeight, scaler.get(), EPngCompression::Fast));
    if (!options.videoPath.empty())
        video.reset(new CVideoOutput(options, datafile::g_music));
    if (!options.framesDir.empty())
        frames.reset(new CFrameFolder(options.framesDir, options.overwrite, *pngs));
    if (!options.times.empty())
        stills.reset(new CStills(options, plan.stills(), *pngs));
}

bool CCapture::prepare()
{
    std::string error;
    // The checks short-circuit: the first output that fails gives the error, and the outputs after
    // it are not prepared.
    if ((video && !video->prepare(error)) || (frames && !frames->prepare(error)) ||
        (stills && !stills->prepare(error))) {
        say(error);
        return false;
    }
    if (stills)
        for (const std::string &line : stills->sharedFrames())
            say(line);
    return true;
}

bool CCapture::wantFrame(long long layerFrame)
{
    // Layer frame 0 is the loading screen, so it maps to -1 and layer frame 1 to demo frame 0.
    const long long frame = layerFrame - 1;
    if (stopping)
        return false;
    // A stop signal is noticed here, between frames, and ends the run cleanly.
    if (stopAsked()) {
        stop();
        return false;
    }
    // Being asked for frame N means frame N-1 has been presented; frame 0 has nothing before it to
    // count.
    if (frame > 0)
        progress.frameDone(frame - 1);
    current = frame;
    const bool wanted = plan.wanted(frame);
    // Timing starts only for wanted frames, so `renderSeconds` covers just the frames written.
    if (wanted)
        frameStart = Clock::now();
    return wanted;
}

void CCapture::onFrame(const unsigned char *rgba, int width, int height)
{
    if (current < 0 || stopping)
        return;  // the loading screen, before the clock runs
    // A wrongly sized frame fails the whole run rather than being scaled.
    if (width != kFrameWidth || height != kFrameHeight) {
        fail("the demo presented a " + std::to_string(width) + " x " + std::to_string(height) + " frame");
        return;
    }
    renderSeconds += secondsSince(frameStart);
    lastFrame = current;
    route(rgba);
    // Reaching the plan's last frame ends the demo through the same stop path as a signal.
    if (current == plan.lastFrame())
        stop();
}

// A folder or a still that was lost says why at the end; so does a stop.
void CCapture::route(const unsigned char *rgba)
{
    // Outputs call this while waiting, so a long wait can give up on a signal.
    const auto asked = [this] { return stopAsked(); };
    if (plan.takesEvery(current)) {
        if (video) {
            const Clock::time_point start = Clock::now();
            std::string error;
            // A video error fails the run; `pipeSeconds` only counts frames handed over in full.
            if (!video->take(rgba, error)) {
                fail(error);
                return;
            }
            pipeSeconds += secondsSince(start);
        }
        // A frames folder that cannot take a frame stops the run without marking it failed; its
        // failure is told in `finishOutputs`.
        if (frames && !frames->take(current, rgba, asked)) {
            stop();
            return;
        }
    }
    // Stills are checked on every frame, whatever `takesEvery` says.
    if (stills && !stills->take(current, g_done, rgba, asked))
        stop();
}

bool CCapture::stopAsked() const
{
    return interruptSignal() != 0;
}

void CCapture::stop()
{
    // The quit message is posted only once, however often a stop is asked.
    if (!stopping)
        PostQuitMessage(0);
    stopping = true;
}

void CCapture::fail(const std::string &message)
{
    // The progress line is closed first, so the message does not land inside it.
    progress.finish();
    say(message);
    failed = true;
    stop();
}

int CCapture::finish(int demoStatus)
{
    // `wantFrame` reports only the frame before; the last frame presented is reported here.
    if (lastFrame >= 0)
        progress.frameDone(lastFrame);
    progress.finish();
    if (demoStatus != 0 && !failed) {
        say("the demo could not start (status " + std::to_string(demoStatus) + ")");
        failed = true;
    }
    // Outputs are finished even after a failure, so that each is closed or abandoned.
    failed = !finishOutputs() || failed;
    const int signal = interruptSignal();
    if (signal != 0)
        sayInterrupted();
    else if (!failed)
        summarise();
    if (options.verbose)
        reportTimes();
    if (failed)
        return 1;
    // A failure gives 1, a signal 128 plus its number (SIGINT, 2, gives 130), otherwise 0.
    return signal != 0 ? 128 + signal : 0;
}

bool CCapture::finishOutputs()
{
    bool ok = true;
    std::string error;
    if (pngs) {
        // A stop does not wait for big pictures: what is unfinished goes.
        if (stopAsked())
            pngs->cancel();
        // The pool is finished before the frames folder and the stills look at their failures.
        pngs->finish();
    }
    if (frames) {
        frames->finish();
        if (!frames->failure().empty()) {
            say("cannot write " + frames->failure());
            ok = false;
        }
    }
    if (stills && !stills->failure().empty()) {
        say("cannot write " + stills->failure());
        ok = false;
    } else if (stills && !stills->finish(error)) {
        say(error);
        ok = false;
    }
    // A run that failed anywhere leaves no video, however whole.
    if (video && (failed || !ok))
        video->abandon();
    else if (video && !video->finish(error)) {
        // An empty error still makes the run not ok, with nothing more to say.
        if (!error.empty())
            say(error);
        ok = false;
    }
    return ok;
}

void CCapture::sayInterrupted()
{
    char when[96];
    std::snprintf(when, sizeof when, "interrupted after frame %lld (demo time %.2f s)", lastFrame,
                  plan.demoTime(lastFrame));
    std::string message = lastFrame < 0 ? "interrupted before the first frame" : when;
    // Output kept so far is announced only when the run did not fail.
    if (video && video->frames() > 0 && !failed)
        message += "; " + video->path() + " holds the " + std::to_string(video->frames()) +
                   " frames captured so far, playable";
    if (frames && frames->count() > 0 && !failed)
        message += "; " + frames->folder() + "/ holds frames 0 to " + std::to_string(frames->count() - 1);
    const long long missed = stills ? stills->timesMissed() : 0;
    if (missed > 0)
        message += "; " + std::to_string(missed) + " of the --at times were not reached";
    if (stills && !options.sheetPath.empty() && !stills->sheetWritten())
        message += "; no sheet was written";
    say(message);
}

void CCapture::summarise()
{
    char timing[128];
    std::snprintf(timing, sizeof timing, "in %s, %.2fx real time",
                  formatDuration(progress.elapsedSeconds()).c_str(), progress.speed());
    auto span = [this](long long count) {
        char text[96];
        // A count of 300 frames spans demo time 0 to that of frame 299.
        std::snprintf(text, sizeof text, "%lld frames, demo time 0 to %.2f s", count,
                      plan.demoTime(count - 1));
        return std::string(text);
    };
    if (video && video->frames() > 0)
        say("wrote " + video->path() + " (" + span(video->frames()) + ") " + timing);
    if (frames)
        say("wrote every frame to " + frames->folder() + "/ (" + span(frames->count()) + ") " + timing);
    const long long written = stills ? stills->filesWritten() : 0;
    if (written > 0)
        say("wrote " + std::to_string(written) + (written == 1 ? " frame to " : " frames to ") +
            stills->folder() + "/" + (stills->sheetWritten() ? " and the sheet " + options.sheetPath : "") +
            (!video && !frames ? std::string(" ") + timing : ""));
}

// Where the time went, for anyone making a capture faster.
void CCapture::reportTimes()
{
    std::fprintf(stderr, "fjolbar-capture: where the time went (%.1f s from the first frame):\n",
                 progress.elapsedSeconds());
    std::fprintf(stderr, "  drawing and reading back the frames written:  %7.1f s\n", renderSeconds);
    if (video)
        std::fprintf(stderr, "  handing frames to ffmpeg (pipe, its waits):   %7.1f s\n", pipeSeconds);
    if (pngs) {
        std::fprintf(stderr, "  waiting for the PNG encoders:                 %7.1f s\n",
                     pngs->waitSeconds());
        std::fprintf(stderr, "  PNG encoding, CPU on %d threads beside:        %7.1f s\n", pngs->threads(),
                     pngs->encodeSeconds());
    }
    if (video)
        std::fprintf(stderr, "  ffmpeg, CPU in its own process:               %7.1f s\n", childCpuSeconds());
    std::fflush(stderr);
}
