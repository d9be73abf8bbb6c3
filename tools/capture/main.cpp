// fjolbar-capture: runs the unchanged demo on a virtual clock with no display
// and no sound, and writes frames, a contact sheet or a video, with progress
// on the standard error stream.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/datafiles.h"
#include "app/demo.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "tools/capture/child.h"
#include "tools/capture/image_out.h"
#include "tools/capture/interrupt.h"
#include "tools/capture/options.h"
#include "tools/capture/plan.h"
#include "tools/capture/png_pool.h"
#include "tools/capture/progress.h"
#include "tools/capture/scale.h"
#include "tools/capture/video.h"

namespace {
const int kFrameWidth = 800;
const int kFrameHeight = 600;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void say(const std::string &message)
{
    std::fprintf(stderr, "fjolbar-capture: %s\n", message.c_str());
    std::fflush(stderr);
}

std::string timeName(const std::string &dir, double t)
{
    char name[32];
    std::snprintf(name, sizeof name, "t%07.3f.png", t);
    return dir + "/" + name;
}

std::string frameName(const std::string &dir, long long frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "%06lld.png", frame);
    return dir + "/" + name;
}

std::string folderOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and its parents; then proves it can be written by
// creating a file in it, which is what counts (a read-only disk, a name
// that is a file, or no permission all fail here, before any work).
bool prepareFolder(const std::string &dir, bool create, std::string &error)
{
    std::error_code made;
    if (create && !std::filesystem::create_directories(dir, made) && made) {
        error = "cannot create the folder " + dir + ": " + made.message();
        return false;
    }
    std::string probe = dir + "/.fjolbar-capture-XXXXXX";
    const int fd = mkstemp(&probe[0]);
    if (fd < 0) {
        error = "cannot write in the folder " + dir + ": " + std::strerror(errno);
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

double childCpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class CCapture {
public:
    CCapture(const SCaptureOptions &o)
        : options(o), plan(o),
          progress(plan.expectedFrames(), o.rate, stderr, isatty(STDERR_FILENO) != 0)
    {
        if (options.width != kFrameWidth || options.height != kFrameHeight)
            scaler.reset(new CPictureScaler(kFrameWidth, kFrameHeight, options.width, options.height));
        timesWritten.assign(options.times.size(), false);
    }

    // Everything that can be checked before the demo starts.
    bool prepare()
    {
        std::string error;
        if (!options.videoPath.empty()) {
            if (findProgram(kVideoProgram).empty()) {
                say(std::string("cannot make a video: the ") + kVideoProgram +
                    " program is not installed (Debian package " + kVideoPackage +
                    ": apt-get install " + kVideoPackage + ")");
                return false;
            }
            if (!prepareFolder(folderOf(options.videoPath), false, error)) {
                say(error);
                return false;
            }
        }
        if ((!options.times.empty() && !prepareFolder(options.outDir, true, error)) ||
            (!options.framesDir.empty() && !prepareFolder(options.framesDir, true, error))) {
            say(error);
            return false;
        }
        if (!options.framesDir.empty() || !options.times.empty())
            pngs.reset(new CPngPool(kFrameWidth, kFrameHeight, scaler.get(), EPngCompression::kFast));
        return true;
    }

    // Asked before each frame of the layer (frame 0 is the loading screen).
    bool wantFrame(long long layerFrame)
    {
        const long long frame = layerFrame - 1;
        if (stopping)
            return false;
        if (interruptSignal() != 0) {
            stop();
            return false;
        }
        if (frame > 0)
            progress.frameDone(frame - 1);
        current = frame;
        const bool wanted = plan.wanted(frame);
        if (wanted)
            frameStart = Clock::now();
        return wanted;
    }

    void onFrame(const unsigned char *rgba, int width, int height)
    {
        if (current < 0 || stopping)
            return;  // the loading screen, before the clock runs
        if (width != kFrameWidth || height != kFrameHeight) {
            fail("the demo presented a " + std::to_string(width) + " x " + std::to_string(height) +
                 " frame");
            return;
        }
        renderSeconds += secondsSince(frameStart);
        lastFrame = current;
        if (plan.takesEvery(current)) {
            if (!options.videoPath.empty())
                writeVideo(rgba);
            if (!options.framesDir.empty()) {
                writePng(rgba, frameName(options.framesDir, current));
                ++framesWritten;
            }
        }
        std::vector<size_t> times = plan.timesAt(current);
        // The timeline's last frame stands for every time after it.
        if (g_done)
            for (size_t i = 0; i < timesWritten.size(); ++i)
                if (!timesWritten[i] && plan.nearestFrame(options.times[i]) > current)
                    times.push_back(i);
        for (size_t i : times)
            writeTime(i, rgba);
        if (current == plan.lastFrame())
            stop();
    }

    // After WinMain: finishes every output and says how it went.
    int finish(int demoStatus)
    {
        if (lastFrame >= 0)
            progress.frameDone(lastFrame);
        progress.finish();
        bool ok = !failed;
        if (demoStatus != 0 && !failed) {
            say("the demo could not start (status " + std::to_string(demoStatus) + ")");
            ok = false;
        }
        if (pngs && !pngs->finish() && !failed) {
            say("cannot write " + pngs->failedPath());
            ok = false;
        }
        if (video.isOpen()) {
            std::string error;
            if (!video.close(error)) {
                say("ffmpeg could not write " + options.videoPath + ": " + error);
                ok = false;
            }
        }
        if (ok && !options.sheetPath.empty() && !sheetFrames.empty() &&
            !writeContactSheet(options.sheetPath, sheetFrames, kFrameWidth, kFrameHeight, 4, 4)) {
            say("cannot write " + options.sheetPath);
            ok = false;
        }
        const int signal = interruptSignal();
        if (signal != 0) {
            char when[96];
            std::snprintf(when, sizeof when, "interrupted after frame %lld (demo time %.2f s)",
                          lastFrame, plan.demoTime(lastFrame));
            std::string message = lastFrame < 0 ? "interrupted before the first frame" : when;
            if (video.frames > 0 && ok)
                message += "; " + options.videoPath + " holds the " + std::to_string(video.frames) +
                           " frames captured so far, playable";
            if (framesWritten > 0 && ok)
                message += "; " + options.framesDir + "/ holds frames 0 to " +
                           std::to_string(framesWritten - 1);
            const auto missing = std::count(timesWritten.begin(), timesWritten.end(), false);
            if (missing > 0)
                message += "; " + std::to_string(missing) + " of the --at times were not reached";
            say(message);
        }
        if (ok && signal == 0)
            summarise();
        if (options.verbose)
            reportTimes();
        if (!ok)
            return 1;
        return signal != 0 ? 128 + signal : 0;
    }

private:
    void stop()
    {
        if (!stopping)
            PostQuitMessage(0);
        stopping = true;
    }

    void fail(const std::string &message)
    {
        progress.finish();
        say(message);
        failed = true;
        stop();
    }

    void writeVideo(const unsigned char *rgba)
    {
        const Clock::time_point start = Clock::now();
        if (!video.isOpen()) {
            SVideoSettings settings;
            settings.path = options.videoPath;
            settings.audioPath = datafile::g_music;
            settings.rate = options.rate;
            settings.width = options.width;
            settings.height = options.height;
            settings.lossless = options.lossless;
            std::string error;
            if (!video.open(settings, error)) {
                fail("cannot start ffmpeg: " + error);
                return;
            }
        }
        if (!video.writeFrame(rgba)) {
            // ffmpeg stopped reading: its own words say why.
            std::string error;
            video.close(error);
            fail("ffmpeg stopped while writing " + options.videoPath + ": " + error);
        }
        pipeSeconds += secondsSince(start);
    }

    void writePng(const unsigned char *rgba, const std::string &path)
    {
        if (!pngs->submit(rgba, path))
            fail("cannot write " + pngs->failedPath());
    }

    void writeTime(size_t index, const unsigned char *rgba)
    {
        writePng(rgba, timeName(options.outDir, options.times[index]));
        timesWritten[index] = true;
        if (!options.sheetPath.empty())
            sheetFrames.emplace_back(rgba, rgba + static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
    }

    void summarise()
    {
        char timing[128];
        std::snprintf(timing, sizeof timing, "in %s, %.2fx real time",
                      formatDuration(progress.elapsedSeconds()).c_str(), progress.speed());
        auto span = [this](long long frames) {
            char text[96];
            std::snprintf(text, sizeof text, "%lld frames, demo time 0 to %.2f s", frames,
                          plan.demoTime(frames - 1));
            return std::string(text);
        };
        if (video.frames > 0)
            say("wrote " + options.videoPath + " (" + span(video.frames) + ") " + timing);
        if (!options.framesDir.empty())
            say("wrote every frame to " + options.framesDir + "/ (" + span(framesWritten) + ") " + timing);
        const auto written = std::count(timesWritten.begin(), timesWritten.end(), true);
        if (written > 0)
            say("wrote " + std::to_string(written) + (written == 1 ? " frame to " : " frames to ") +
                options.outDir + "/" + (options.sheetPath.empty() ? "" : " and the sheet " + options.sheetPath) +
                (video.frames == 0 && options.framesDir.empty() ? std::string(" ") + timing : ""));
    }

    // Where the time went, for anyone making a capture faster.
    void reportTimes()
    {
        std::fprintf(stderr, "fjolbar-capture: where the time went (%.1f s from the first frame):\n",
                     progress.elapsedSeconds());
        std::fprintf(stderr, "  drawing and reading back the frames written:  %7.1f s\n", renderSeconds);
        if (!options.videoPath.empty())
            std::fprintf(stderr, "  handing frames to ffmpeg (pipe, its waits):   %7.1f s\n", pipeSeconds);
        if (pngs) {
            std::fprintf(stderr, "  waiting for the PNG encoders:                 %7.1f s\n",
                         pngs->waitSeconds());
            std::fprintf(stderr, "  PNG encoding, CPU on %d threads beside:        %7.1f s\n",
                         pngs->threads(), pngs->encodeSeconds());
        }
        if (!options.videoPath.empty())
            std::fprintf(stderr, "  ffmpeg, CPU in its own process:               %7.1f s\n", childCpuSeconds());
        std::fflush(stderr);
    }

    const SCaptureOptions &options;
    CFramePlan plan;
    CProgress progress;
    std::unique_ptr<CPictureScaler> scaler;
    std::unique_ptr<CPngPool> pngs;
    CVideoWriter video;
    std::vector<bool> timesWritten;
    std::vector<std::vector<unsigned char>> sheetFrames;
    long long current = -1;
    long long lastFrame = -1;
    long long framesWritten = 0;
    bool stopping = false;
    bool failed = false;
    Clock::time_point frameStart;
    double renderSeconds = 0.0;
    double pipeSeconds = 0.0;
};

// The demo's own report on the standard output goes away unless asked for.
void silenceStandardOutput()
{
    std::fflush(stdout);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        close(quiet);
    }
}
}  // namespace

int main(int argc, char **argv)
{
    SCaptureOptions options;
    std::string error;
    if (!parseCaptureOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "fjolbar-capture: %s\n(fjolbar-capture --help lists the options)\n",
                     error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kCaptureUsage, stdout);
        return 0;
    }

    CCapture capture(options);
    if (!capture.prepare())
        return 1;
    if (!options.verbose)
        silenceStandardOutput();
    installInterruptHandlers();
    hostLeaveSignalsToHost();
    hostSetFrameFilter([&capture](long long frame) { return capture.wantFrame(frame); });
    const int status = hostRunHeadless(options.rate, [&capture](const unsigned char *rgba, int width, int height) {
        capture.onFrame(rgba, width, height);
    });
    hostSetFrameFilter(nullptr);
    return capture.finish(status);
}
