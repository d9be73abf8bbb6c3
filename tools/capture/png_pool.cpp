// Worker threads that encode queued frames as PNG files.
#include "tools/capture/png_pool.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
double threadCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}
}  // namespace

CPngPool::CPngPool(int w, int h, const CPictureScaler *s, EPngCompression c)
    : width(w), height(h), scaler(s), compression(c)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int count = static_cast<int>(std::min(cores, 8u));
    capacity = static_cast<size_t>(count) + 1;
    for (int i = 0; i < count; ++i)
        workers.emplace_back([this] { work(); });
}

CPngPool::~CPngPool()
{
    finish();
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread &worker : workers)
        worker.join();
}

bool CPngPool::submit(const unsigned char *rgba, const std::string &path)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [this] { return queue.size() < capacity || !failed.empty(); });
    waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!failed.empty())
        return false;
    SJob job;
    if (!spare.empty()) {
        job.rgba = std::move(spare.back());
        spare.pop_back();
    }
    hold.unlock();
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    job.rgba.resize(bytes);
    std::memcpy(job.rgba.data(), rgba, bytes);
    job.path = path;
    hold.lock();
    queue.push_back(std::move(job));
    changed.notify_all();
    return true;
}

void CPngPool::work()
{
    // Ctrl-C and SIGTERM are the main thread's to take.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            return;
        SJob job = std::move(queue.front());
        queue.pop_front();
        ++busy;
        hold.unlock();
        const double start = threadCpuSeconds();
        const bool ok = writeFramePng(job.path, job.rgba.data(), width, height, scaler, compression);
        const double spent = threadCpuSeconds() - start;
        hold.lock();
        encodeCpu += spent;
        --busy;
        if (!ok && failed.empty())
            failed = job.path;
        spare.push_back(std::move(job.rgba));
        changed.notify_all();
    }
}

bool CPngPool::finish()
{
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [this] { return queue.empty() && busy == 0; });
    return failed.empty();
}

std::string CPngPool::failedPath() const
{
    std::lock_guard<std::mutex> hold(lock);
    return failed;
}

double CPngPool::encodeSeconds() const
{
    std::lock_guard<std::mutex> hold(lock);
    return encodeCpu;
}
