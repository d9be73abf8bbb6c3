// The --frames output: every frame as DIR/000000.png on, written on the PNG
// pool's threads. The folder always ends as a run without gaps: when a frame
// cannot be written, or a stop cancels the ones in flight, the frames after
// the first one lost go too.
#pragma once

#include <climits>
#include <functional>
#include <mutex>
#include <string>

class CPngPool;

class CFrameFolder {
public:
    CFrameFolder(const std::string &dir, bool overwrite, CPngPool &pool);

    // Makes and tries the folder; an earlier run's frames are refused, or
    // removed when told to overwrite. False with the reason in `error`.
    bool prepare(std::string &error);
    // Queues frame k (frames come in order from 0); false once a frame was
    // lost or when `stopAsked` turned true while waiting for the pool.
    bool take(long long frame, const unsigned char *rgba, const std::function<bool()> &stopAsked);
    // After the pool has finished: removes what follows the first frame lost.
    void finish();

    // Frames 0 to count() - 1 are in the folder (after finish).
    long long count() const;
    // Why a frame was lost, or "" (a stop is not a failure).
    std::string failure() const;
    const std::string &folder() const { return dir; }

private:
    std::string pathOf(long long frame) const;

    std::string dir;
    bool overwrite;
    CPngPool &pool;
    long long queued = 0;
    mutable std::mutex lock;  // the pool's threads report here
    long long firstLost = LLONG_MAX;
    std::string firstError;
};
