// Frames written as PNG files on worker threads, so that encoding runs beside
// the drawing. The queue is short, so memory stays small, and a stop cancels
// what is queued and what is being written, so it never waits on big files.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/capture/image_out.h"

class CPictureScaler;

class CPngPool {
public:
    // Called on a worker thread once a file is written (true) or not (false,
    // with "PATH: reason", or an empty reason when it was cancelled).
    using FDone = std::function<void(bool written, const std::string &error)>;

    // scaler: null to write frames at their own size.
    CPngPool(int width, int height, const CPictureScaler *scaler, EPngCompression compression);
    ~CPngPool();
    CPngPool(const CPngPool &) = delete;
    CPngPool &operator=(const CPngPool &) = delete;

    // Copies the frame (RGBA, bottom row first) into the queue, waiting while
    // the queue is full; false, with nothing queued, when `stopAsked` turns
    // true while it waits.
    bool submit(const unsigned char *rgba, const std::string &path, FDone done,
                const std::function<bool()> &stopAsked);
    // Drops what is queued and stops the files being written; no file is
    // left of them.
    void cancel();
    // Waits until every queued file is done.
    void finish();

    // Time spent encoding (CPU seconds of the workers) and waiting for room.
    double encodeSeconds() const;
    double waitSeconds() const { return waited; }
    int threads() const { return static_cast<int>(workers.size()); }

private:
    struct SJob {
        std::vector<unsigned char> rgba;
        std::string path;
        FDone done;
    };
    void work();

    int width;
    int height;
    const CPictureScaler *scaler;
    EPngCompression compression;
    size_t capacity;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<SJob> queue;
    std::vector<std::vector<unsigned char>> spare;
    int busy = 0;
    bool stopping = false;
    std::atomic<bool> cancelled{false};
    double encodeCpu = 0.0;
    double waited = 0.0;
    std::vector<std::thread> workers;
};
