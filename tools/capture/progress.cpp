// The progress line of a capture and how durations are written.
#include "tools/capture/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace {
// A terminal gets a few updates a second; a log, a line every five seconds.
const double kTerminalInterval = 0.25;
const double kLogInterval = 5.0;
// The terminal's columns now (it may have been resized), or 0 if unknown.
size_t terminalColumns(FILE *out)
{
    winsize size = {};
    return ioctl(fileno(out), TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}
}  // namespace

std::string formatDuration(double seconds)
{
    const long long whole = static_cast<long long>(std::max(0.0, seconds) + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

CProgress::CProgress(long long expectedFrames, SFrameRate r, FILE *o, bool isTerminal)
    : expected(expectedFrames), rate(r), out(o), terminal(isTerminal)
{
}

void CProgress::frameDone(long long frame)
{
    const Clock::time_point now = Clock::now();
    if (!started) {
        started = true;
        first = now;
        lastPrint = now;
    }
    done = frame + 1;
    const double sincePrint = std::chrono::duration<double>(now - lastPrint).count();
    if (sincePrint >= (terminal ? kTerminalInterval : kLogInterval)) {
        lastPrint = now;
        print(frame, elapsedSeconds());
    }
}

double CProgress::elapsedSeconds() const
{
    return started ? std::chrono::duration<double>(Clock::now() - first).count() : 0.0;
}

double CProgress::speed() const
{
    const double seconds = elapsedSeconds();
    return seconds > 0.0 ? done * static_cast<double>(rate.den) / rate.num / seconds : 0.0;
}

void CProgress::print(long long frame, double seconds)
{
    const long long total = std::max(expected, done);
    const double fps = seconds > 0.0 ? done / seconds : 0.0;
    const double left = fps > 0.0 ? (total - done) / fps : 0.0;
    const double demoTime = static_cast<double>(frame) * rate.den / rate.num;
    if (silent)
        return;
    char full[160];
    std::snprintf(full, sizeof full,
                  "fjolbar-capture: frame %lld of %lld, demo %.1f s, %.1f fps, %.2fx real time, %s left",
                  done, total, demoTime, fps, speed(), formatDuration(left).c_str());
    std::string line = full;
    if (terminal) {
        // Redrawn in place only while it fits: a line that wraps leaves a
        // trail. Shorter forms first, then cut; the last column stays free.
        const size_t columns = terminalColumns(out);
        if (columns > 0) {
            char shorter[96];
            std::snprintf(shorter, sizeof shorter, "frame %lld/%lld, %s left", done, total,
                          formatDuration(left).c_str());
            const std::string prefix = "fjolbar-capture: ";
            if (line.size() >= columns)
                line = line.substr(prefix.size());
            if (line.size() >= columns)
                line = shorter;
            if (line.size() >= columns)
                line.resize(columns - 1);
        }
    }
    std::fprintf(out, "%s%s%s", terminal ? "\r" : "", line.c_str(), terminal ? "\033[K" : "\n");
    silent = std::fflush(out) != 0 || std::ferror(out) != 0;
    lineOpen = terminal && !silent;
}

void CProgress::finish()
{
    if (lineOpen) {
        std::fputs("\n", out);
        std::fflush(out);
        lineOpen = false;
    }
}
