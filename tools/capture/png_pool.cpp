// Worker threads that encode queued frames as PNG files.
#include "tools/capture/png_pool.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <system_error>

#include "tools/output/stop_signals.h"

namespace {
// How often a wait for room looks at whether the capture was stopped.
const auto kStopPoll = std::chrono::milliseconds(50);

// Measures only the calling thread's CPU time, so `encodeCpu` sums the workers' own encoding work
// and leaves out time spent blocked on the lock or the queue.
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
    // hardware_concurrency may report 0, hence the floor of one; at most 8 workers. The queue
    // holds one frame more than there are workers: 4 cores give 4 workers and a capacity of 5.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int count = static_cast<int>(std::min(cores, 8u));
    capacity = static_cast<size_t>(count) + 1;
    for (int i = 0; i < count; ++i) {
        // Under a memory limit a thread's stack may not be had: fewer do.
        try {
            workers.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            if (workers.empty())
                throw;
            break;
        }
    }
}

CPngPool::~CPngPool()
{
    // Every queued file is written, and no worker is still encoding, before the workers are told
    // to stop; a worker returns only once `stopping` is set and the queue is empty.
    finish();
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread &worker : workers)
        worker.join();
}

bool CPngPool::submit(const unsigned char *rgba, const std::string &path, FDone done,
                      const std::function<bool()> &stopAsked)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> hold(lock);
    // Nothing notifies `changed` when a stop is asked, so the wait times out every 50 ms to call
    // `stopAsked` again.
    while (queue.size() >= capacity) {
        if (stopAsked())
            return false;
        changed.wait_for(hold, kStopPoll);
    }
    waited += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SJob job;
    // Reuses a buffer a worker handed back, so once the pool is running the resize below finds
    // enough capacity and does not allocate.
    if (!spare.empty()) {
        job.rgba = std::move(spare.back());
        spare.pop_back();
    }
    // The copy runs with the lock released, so workers can take and finish jobs meanwhile.
    hold.unlock();
    // Four bytes per pixel: a 1920 x 1080 frame is 8,294,400 bytes.
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    job.rgba.resize(bytes);
    std::memcpy(job.rgba.data(), rgba, bytes);
    job.path = path;
    job.done = std::move(done);
    hold.lock();
    queue.push_back(std::move(job));
    changed.notify_all();
    return true;
}

void CPngPool::work()
{
    // The capture's stop signals are the main thread's to take.
    const sigset_t stops = stopSignalSet();
    // New threads inherit the main thread's signal mask; blocking the stop signals here leaves
    // them to the main thread.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [this] { return stopping || !queue.empty(); });
        if (queue.empty())
            return;
        SJob job = std::move(queue.front());
        queue.pop_front();
        // Counted so that finish() also waits for jobs being encoded, not only for an empty queue.
        ++busy;
        hold.unlock();
        const double start = threadCpuSeconds();
        std::string error;
        bool ok = false;
        try {
            ok = writeFramePng(job.path, job.rgba.data(), width, height, scaler, compression, &cancelled,
                               error);
        } catch (const std::bad_alloc &) {
            error = job.path + ": out of memory";
        }
        const double spent = threadCpuSeconds() - start;
        // Called without the pool's lock, so the callback may take its own lock; after a cancel
        // the reason is emptied, as FDone promises.
        job.done(ok, cancelled ? std::string() : error);
        hold.lock();
        encodeCpu += spent;
        --busy;
        // The buffer goes back to `spare` for the next submit().
        spare.push_back(std::move(job.rgba));
        changed.notify_all();
    }
}

void CPngPool::cancel()
{
    // Set first, so encodes already running see it and stop; the dropped jobs' callbacks then run
    // outside the lock, each told false with an empty reason.
    cancelled = true;
    std::deque<SJob> dropped;
    {
        std::lock_guard<std::mutex> hold(lock);
        dropped.swap(queue);
    }
    changed.notify_all();
    for (SJob &job : dropped)
        job.done(false, std::string());
}

void CPngPool::finish()
{
    std::unique_lock<std::mutex> hold(lock);
    // Woken by the notify after each job, which sees `busy` fall back to 0.
    changed.wait(hold, [this] { return queue.empty() && busy == 0; });
}

double CPngPool::encodeSeconds() const
{
    std::lock_guard<std::mutex> hold(lock);
    return encodeCpu;
}
