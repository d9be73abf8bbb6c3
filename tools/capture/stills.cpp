// Stills at chosen demo times and their contact sheet.
#include "tools/capture/stills.h"

#include <sys/stat.h>

#include <cstdio>

#include "scenes/staging.h"
#include "tools/capture/folder.h"
#include "tools/capture/png_pool.h"
#include "tools/output/whole_file.h"

namespace {
// Sheet cells are a quarter of the frame size each way, four to a row.
const int kSheetShrink = 4;
const int kSheetColumns = 4;

// The name after the last '/'.
std::string nameOf(const std::string &path)
{
    // With no '/', npos + 1 wraps to 0 and the whole string is the name.
    return path.substr(path.find_last_of('/') + 1);
}

// Two folders named differently may be one.
bool sameFolder(const std::string &a, const std::string &b)
{
    // Compares device and inode; false if either stat fails, so a folder that does not exist yet
    // never matches.
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool isFrameName(const std::string &name)
{
    // Six digits then ".png", as in "000042.png": the first non-digit must sit at index 6.
    return name.size() == 10 && name.find_first_not_of("0123456789") == 6 && name.compare(6, 4, ".png") == 0;
}

std::string timeText(double t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", t);
    return text;
}
}  // namespace

CStills::CStills(const SCaptureOptions &o, const std::vector<SStill> &s, CPngPool &p)
    : options(o), stills(s), reached(s.size(), false), pool(p)
{
}

bool CStills::prepare(std::string &error)
{
    // The frames' folder first: the sheet may go into it.
    if (!prepareFolder(options.outDir, true, error))
        return false;
    // The predicate accepts only the names of this run's stills, so other files in the folder are
    // not matched.
    removeLeftoverParts(options.outDir, [this](const std::string &name) {
        for (const SStill &still : stills)
            if (nameOf(fileOf(still)) == name)
                return true;
        return false;
    });
    // Every still's file is checked before anything is drawn, so a refusal costs no rendering.
    for (const SStill &still : stills)
        if (!checkReplaceable(fileOf(still), error))
            return false;
    if (options.sheetPath.empty())
        return true;
    const std::string sheetFolder = folderOf(options.sheetPath);
    if (!prepareFolder(sheetFolder, false, error) || !checkReplaceable(options.sheetPath, error))
        return false;
    // The sheet must not take the place of a picture this run writes.
    const std::string sheetName = nameOf(options.sheetPath);
    std::string taken;
    // Each later match overwrites `taken`, so the message names the last clash found.
    if (sameFolder(sheetFolder, options.outDir)) {
        for (const SStill &still : stills)
            if (nameOf(fileOf(still)) == sheetName)
                taken = "the frame at " + timeText(still.times[0]) + " s";
    }
    if (!options.framesDir.empty() && sameFolder(sheetFolder, options.framesDir) && isFrameName(sheetName))
        taken = "a frame of --frames";
    if (!options.videoPath.empty() && sameFolder(sheetFolder, folderOf(options.videoPath)) &&
        nameOf(options.videoPath) == sheetName)
        taken = "the --video";
    if (!taken.empty()) {
        error = "--sheet " + options.sheetPath + " is the name of " + taken +
                " this run writes: give the sheet another name";
        return false;
    }
    removeLeftoverParts(sheetFolder, [&sheetName](const std::string &name) { return name == sheetName; });
    // One cell per still, in the order of `stills`, at the frame size as drawn rather than the
    // written picture size.
    sheet.reset(new CContactSheet(static_cast<int>(stills.size()), kFrameWidth, kFrameHeight, kSheetShrink,
                                  kSheetColumns));
    return true;
}

std::vector<std::string> CStills::sharedFrames() const
{
    std::vector<std::string> lines;
    for (const SStill &still : stills) {
        if (still.times.size() < 2)
            continue;
        // Joins the times as in "1, 1.01 and 1.02".
        std::string times = timeText(still.times[0]);
        for (size_t i = 1; i < still.times.size(); ++i)
            times += (i + 1 == still.times.size() ? " and " : ", ") + timeText(still.times[i]);
        lines.push_back("--at " + times + " fall on one frame: written once, as " + fileOf(still));
    }
    return lines;
}

std::string CStills::fileOf(const SStill &still) const
{
    char name[32];
    // Named after the first time: 12.5 becomes "/t012.500.png", seven characters wide with three
    // decimals.
    std::snprintf(name, sizeof name, "/t%07.3f.png", still.times[0]);
    return options.outDir + name;
}

bool CStills::take(long long frame, bool last, const unsigned char *rgba,
                   const std::function<bool()> &stopAsked)
{
    // After any failed write no further frames are submitted.
    if (!failure().empty())
        return false;
    bool wrote = false;
    for (size_t i = 0; i < stills.size(); ++i) {
        // On the timeline's last frame a still whose frame lies beyond it is taken there too;
        // stills already reached are skipped.
        if (reached[i] || (stills[i].frame != frame && !(last && stills[i].frame > frame)))
            continue;
        reached[i] = true;
        if (sheet)
            sheet->place(static_cast<int>(i), rgba);
        // The timeline's last frame stands for every time after it, once.
        if (wrote)
            continue;
        wrote = true;
        // Runs on a pool worker, hence the lock around `written` and `firstError`; only the first
        // error is kept.
        auto done = [this](bool ok, const std::string &error) {
            std::lock_guard<std::mutex> hold(lock);
            written += ok ? 1 : 0;
            if (!ok && firstError.empty())
                firstError = error;
        };
        // False means a stop was asked while the queue was full.
        if (!pool.submit(rgba, fileOf(stills[i]), done, stopAsked))
            return false;
    }
    return true;
}

bool CStills::finish(std::string &error)
{
    // The sheet is written only if no file failed and every time was reached; otherwise this
    // returns true, no sheet is written and `sheetDone` stays false.
    if (!sheet || !failure().empty() || timesMissed() > 0)
        return true;
    if (!sheet->write(options.sheetPath, error)) {
        error = "cannot write " + error;
        return false;
    }
    sheetDone = true;
    return true;
}

long long CStills::filesWritten() const
{
    std::lock_guard<std::mutex> hold(lock);
    return written;
}

long long CStills::timesMissed() const
{
    long long missed = 0;
    // Counts times, not stills: one still standing for three --at times that was never reached
    // adds 3.
    for (size_t i = 0; i < stills.size(); ++i)
        missed += reached[i] ? 0 : static_cast<long long>(stills[i].times.size());
    return missed;
}

std::string CStills::failure() const
{
    std::lock_guard<std::mutex> hold(lock);
    return firstError;
}
