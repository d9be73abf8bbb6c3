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

    enum class EPipe { kNoPipe, kToStdin, kFromStdout };
    // False with a message in `error` when the program could not be started.
    // The child runs in a process group of its own, so a Ctrl-C at the
    // terminal reaches only this program, which then decides what to do.
    bool start(const std::vector<std::string> &argv, EPipe pipe, std::string &error);

    // Writes every byte of the buffers to the child's standard input; false
    // when the child stopped reading.
    bool write(const struct iovec *parts, int count);
    // Reads up to `size` bytes of the child's standard output; 0 at its end.
    ssize_t read(void *buffer, size_t size);

    // Closes the pipe and waits. True when the child exited with status 0.
    bool finish();
    // How it ended, once it has finished: "exited with status 1", "was
    // killed by signal 9 (Killed)".
    std::string howItEnded() const;
    bool exitedWith(int status) const;
    // The last line the child wrote to its error stream, once it has finished.
    std::string lastErrorLine() const;
    bool running() const { return pid > 0; }

private:
    void collectErrors(int fd);

    pid_t pid = -1;
    int waitStatus = -1;
    int pipeFd = -1;
    std::thread errorReader;
    mutable std::mutex errorLock;
    std::string errorTail;
};
