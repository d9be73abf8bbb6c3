// Another program run directly (no shell, so no quoting), with pipes to its
// standard input or from its standard output. Its error stream is collected
// so that a failure can be told in its own words.
#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The full path of a program found on PATH, or "" when there is none.
std::string findProgram(const std::string &name);

class CChildProcess {
public:
    CChildProcess() = default;
    ~CChildProcess();
    CChildProcess(const CChildProcess &) = delete;
    CChildProcess &operator=(const CChildProcess &) = delete;

    enum class EPipe { NoPipe, ToStdin, FromStdout };
    // False with a message in `error` when the program could not be started.
    // The child runs in a process group of its own, so a Ctrl-C at the
    // terminal reaches only this program, which then decides what to do.
    bool start(const std::vector<std::string> &argv, EPipe pipe, std::string &error);

    // Every wait on the child (a write, a read, its end) is cut short once a
    // stop signal came and a short grace has passed; the child is then ended.

    // Writes every byte of the buffers to the child's standard input; false
    // when the child stopped reading, or did not in time after a stop.
    bool write(const struct iovec *parts, int count);
    // Reads up to `size` bytes of the child's standard output; 0 at its end.
    ssize_t read(void *buffer, size_t size);

    // Closes the pipe and waits. True when the child exited with status 0.
    bool finish();
    // How it ended, once it has finished: "exited with status 1", "was
    // killed by signal 9 (Killed)".
    std::string howItEnded() const;
    bool exitedWith(int status) const;
    // It was ended here, having not finished in time after a stop signal.
    bool wasEndedAfterStop() const { return endedAfterStop; }
    // The last line the child wrote to its error stream, once it has finished.
    std::string lastErrorLine() const;
    bool running() const { return pid > 0; }

private:
    void collectErrors(int fd);
    // Until the pipe is ready for `events`; false when a stop is overdue.
    bool waitForPipe(short events);
    // A stop signal came, the grace has passed, and the child is not at work.
    bool stopOverdue();

    pid_t pid = -1;
    int waitStatus = -1;
    bool endedAfterStop = false;
    // Its CPU time at the start of the last window looked at after a stop.
    double workStart = -1.0;
    double workCpu = 0.0;
    bool working = true;
    int pipeFd = -1;
    std::thread errorReader;
    mutable std::mutex errorLock;
    std::string errorTail;
};
