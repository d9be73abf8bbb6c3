// A folder of numbered frames that never has a gap.
#include "tools/capture/frame_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/capture/folder.h"
#include "tools/capture/png_pool.h"

namespace fs = std::filesystem;

namespace {
// 000123.png, or what a killed run left of one: .000123.png.PID-N.part
bool isFrameName(const std::string &name)
{
    // A dot in front marks the leftover form; the ten characters after it (or from the start) must
    // be the frame's own name.
    const bool hidden = !name.empty() && name[0] == '.';
    const std::string frame = name.substr(hidden ? 1 : 0, 10);
    // The first non-digit must sit at 6, so exactly six digits come before ".png": "000123.png"
    // passes, while "1234567.png" fails because its first non-digit is at 7.
    const bool numbered =
        frame.size() == 10 && frame.find_first_not_of("0123456789") == 6 && frame.compare(6, 4, ".png") == 0;
    if (!numbered)
        return false;
    // A leftover must be longer than the 16 characters of ".000123.png.part" and end in .part; a
    // plain frame must be exactly ten characters, so "000123.png.bak" is left alone.
    return hidden ? name.size() > 16 && name.compare(name.size() - 5, 5, ".part") == 0 : name.size() == 10;
}
}  // namespace

CFrameFolder::CFrameFolder(const std::string &d, bool o, CPngPool &p) : dir(d), overwrite(o), pool(p)
{
}

bool CFrameFolder::prepare(std::string &error)
{
    if (!prepareFolder(dir, true, error))
        return false;
    std::vector<std::string> earlier;
    std::error_code failed;
    // With an error code, a folder that cannot be read ends the loop at once, and `failed` is
    // checked after it.
    for (const fs::directory_entry &entry : fs::directory_iterator(dir, failed))
        if (isFrameName(entry.path().filename().string()))
            earlier.push_back(entry.path().string());
    if (failed) {
        error = "cannot read the folder " + dir + ": " + failed.message();
        return false;
    }
    // Leftover parts count as frames here too, so a folder holding only a killed run's parts is
    // also refused without --overwrite.
    if (!earlier.empty() && !overwrite) {
        error = dir + " already holds " + std::to_string(earlier.size()) +
                " frames of an earlier run: give --overwrite to replace them, or another folder";
        return false;
    }
    for (const std::string &path : earlier) {
        // remove returns false without an error when the file is already gone, which is not a
        // failure.
        if (!fs::remove(path, failed) && failed) {
            error = "cannot remove " + path + ": " + failed.message();
            return false;
        }
    }
    return true;
}

std::string CFrameFolder::pathOf(long long frame) const
{
    char name[32];
    std::snprintf(name, sizeof name, "/%06lld.png", frame);
    return dir + name;
}

bool CFrameFolder::take(long long frame, const unsigned char *rgba, const std::function<bool()> &stopAsked)
{
    {
        std::lock_guard<std::mutex> hold(lock);
        // LLONG_MAX means nothing has been lost yet; after the first loss, no later frame is
        // queued.
        if (firstLost != LLONG_MAX)
            return false;
    }
    // Runs on a pool thread, so it takes the lock; it keeps the smallest frame lost and the first
    // reason given.
    auto done = [this, frame](bool written, const std::string &error) {
        if (written)
            return;
        std::lock_guard<std::mutex> hold(lock);
        firstLost = std::min(firstLost, frame);
        if (firstError.empty())
            firstError = error;
    };
    if (!pool.submit(rgba, pathOf(frame), done, stopAsked))
        return false;
    // One past the last frame handed to the pool: after frames 0 to 9 it is 10.
    queued = frame + 1;
    return true;
}

// With frames 0 to 9 queued and frame 4 lost, count() is 4 and frames 5 to 9 are unlinked, leaving
// 0 to 3 with no gap.
void CFrameFolder::finish()
{
    // Frames after the first one lost may have been written beside it.
    for (long long frame = count() + 1; frame < queued; ++frame)
        unlink(pathOf(frame).c_str());
}

long long CFrameFolder::count() const
{
    std::lock_guard<std::mutex> hold(lock);
    // With nothing lost, firstLost stays LLONG_MAX and the count is every frame queued.
    return std::min(firstLost, queued);
}

std::string CFrameFolder::failure() const
{
    std::lock_guard<std::mutex> hold(lock);
    return firstError;
}
