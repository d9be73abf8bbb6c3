// Frames written as PNG files on worker threads, so that encoding runs beside
// the drawing. The queue is short, so memory stays small and a stop never
// waits on more than a few files.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/capture/image_out.h"

class CPictureScaler;

class CPngPool {
public:
    // scaler: null to write frames at their own size.
    CPngPool(int width, int height, const CPictureScaler *scaler, EPngCompression compression);
    ~CPngPool();
    CPngPool(const CPngPool &) = delete;
    CPngPool &operator=(const CPngPool &) = delete;

    // Copies the frame (RGBA, bottom row first) into the queue; waits while
    // the queue is full. False once a file could not be written.
    bool submit(const unsigned char *rgba, const std::string &path);
    // Waits until every queued file is written; true when all were.
    bool finish();
    // The first file that could not be written, if any.
    std::string failedPath() const;

    // Time spent encoding (CPU seconds of the workers) and waiting for room.
    double encodeSeconds() const;
    double waitSeconds() const { return waited; }
    int threads() const { return static_cast<int>(workers.size()); }

private:
    struct SJob {
        std::vector<unsigned char> rgba;
        std::string path;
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
    std::string failed;
    double encodeCpu = 0.0;
    double waited = 0.0;
    std::vector<std::thread> workers;
};
