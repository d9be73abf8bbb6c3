// Running a program without a shell: fork, exec, pipes, and its error stream kept.
#include "tools/capture/child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "tools/capture/interrupt.h"

namespace {
// Keeps the tail of the error stream: enough for its last lines.
const size_t kErrorTailBytes = 4096;
const int kPipeBytes = 1 << 20;
// After a Ctrl-C, SIGTERM or SIGHUP a child has this long to take the last
// frame, finish its file or answer; then, unless it is still at work, it is
// sent SIGTERM, and SIGKILL after a little more. A stuck child so holds up
// the stop for less than two seconds; ffmpeg finishing a large video (busy
// on the CPU) gets its time, up to kWorkingLimit.
const double kStopGrace = 1.4;
const double kKillGrace = 0.3;
const double kWorkingLimit = 30.0;
// At work: this share of one core, over each window of this many seconds.
const double kWorkingShare = 0.05;
const double kWorkWindow = 0.4;
// How often a wait looks at the clock and for a signal.
const int kPollMilliseconds = 50;

// CPU seconds the process has used, or a negative number when unknown.
double cpuSeconds(pid_t pid)
{
    FILE *file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!file)
        return -1.0;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // Fields 14 and 15, counted after the name, which may hold spaces.
    const char *end = read ? std::strrchr(line, ')') : nullptr;
    unsigned long long user = 0, system = 0;
    if (!end ||
        std::sscanf(end + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
        return -1.0;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The child and whatever it started (its process group).
void signalChild(pid_t pid, int signal)
{
    if (kill(-pid, signal) != 0)
        kill(pid, signal);
}

void closeIfOpen(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// In the forked child: its own process group, the default signal handling,
// the pipes on its standard streams, then the program. When exec fails, its
// errno goes to the parent through execStatus.
[[noreturn]] void execChild(std::vector<char *> &args, CChildProcess::EPipe pipe, const int data[2],
                            int errorsOut, int execStatus)
{
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    if (pipe == CChildProcess::EPipe::ToStdin)
        dup2(data[0], STDIN_FILENO);
    if (pipe == CChildProcess::EPipe::FromStdout)
        dup2(data[1], STDOUT_FILENO);
    dup2(errorsOut, STDERR_FILENO);
    execvp(args[0], args.data());
    const int code = errno;
    [[maybe_unused]] const ssize_t told = ::write(execStatus, &code, sizeof code);
    _exit(127);
}

// The parent's end of the data pipe, never blocking; the child's end closed.
int keepPipeEnd(CChildProcess::EPipe pipe, int data[2])
{
    if (pipe == CChildProcess::EPipe::ToStdin) {
        closeIfOpen(data[0]);
        // Never blocked in a write: each wait is a poll that can give up.
        fcntl(data[1], F_SETFL, fcntl(data[1], F_GETFL) | O_NONBLOCK);
        // A frame is 2 MB: a larger pipe wakes the reader a few times a
        // frame instead of thirty. Only a hint; the default still works.
        fcntl(data[1], F_SETPIPE_SZ, kPipeBytes);
        return data[1];
    }
    if (pipe == CChildProcess::EPipe::FromStdout) {
        closeIfOpen(data[1]);
        fcntl(data[0], F_SETFL, fcntl(data[0], F_GETFL) | O_NONBLOCK);
        return data[0];
    }
    return -1;
}
}  // namespace

std::string findProgram(const std::string &name)
{
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? name : "";
    const char *path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

CChildProcess::~CChildProcess()
{
    if (pid > 0) {
        kill(pid, SIGKILL);
        finish();
    }
}

bool CChildProcess::start(const std::vector<std::string> &argv, EPipe pipe, std::string &error)
{
    if (argv.empty() || pid > 0) {
        error = "nothing to run";
        return false;
    }
    // A child that dies must show as a failed write, not end us by SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    int data[2] = {-1, -1};
    int errors[2] = {-1, -1};
    int execStatus[2] = {-1, -1};  // closed by a successful exec
    if ((pipe != EPipe::NoPipe && pipe2(data, O_CLOEXEC) != 0) || pipe2(errors, O_CLOEXEC) != 0 ||
        pipe2(execStatus, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        for (int *fds : {data, errors, execStatus})
            for (int i = 0; i < 2; ++i)
                closeIfOpen(fds[i]);
        return false;
    }
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    pid = fork();
    if (pid == 0)
        execChild(args, pipe, data, errors[1], execStatus[1]);
    closeIfOpen(errors[1]);
    closeIfOpen(execStatus[1]);
    pipeFd = keepPipeEnd(pipe, data);
    if (pid < 0) {
        error = std::strerror(errno);
        closeIfOpen(pipeFd);
        closeIfOpen(errors[0]);
        closeIfOpen(execStatus[0]);
        return false;
    }
    int code = 0;
    ssize_t got;
    do
        got = ::read(execStatus[0], &code, sizeof code);
    while (got < 0 && errno == EINTR);
    closeIfOpen(execStatus[0]);
    if (got == sizeof code) {
        error = "cannot run " + argv[0] + ": " + std::strerror(code);
        closeIfOpen(pipeFd);
        closeIfOpen(errors[0]);
        waitpid(pid, nullptr, 0);
        pid = -1;
        return false;
    }
    const int errorFd = errors[0];
    errorReader = std::thread([this, errorFd] { collectErrors(errorFd); });
    return true;
}

void CChildProcess::collectErrors(int fd)
{
    char buffer[1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        std::lock_guard<std::mutex> hold(errorLock);
        errorTail.append(buffer, static_cast<size_t>(got));
        if (errorTail.size() > 2 * kErrorTailBytes)
            errorTail.erase(0, errorTail.size() - kErrorTailBytes);
    }
    ::close(fd);
}

bool CChildProcess::write(const struct iovec *parts, int count)
{
    if (pipeFd < 0)
        return false;
    std::vector<struct iovec> left(parts, parts + count);
    size_t first = 0;
    while (first < left.size()) {
        const int batch = static_cast<int>(std::min<size_t>(left.size() - first, IOV_MAX));
        ssize_t done = writev(pipeFd, &left[first], batch);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && errno == EAGAIN) {
            if (!waitForPipe(POLLOUT))
                return false;
            continue;
        }
        if (done < 0)
            return false;
        // Step over what went out; a part half written keeps its rest.
        while (first < left.size() && static_cast<size_t>(done) >= left[first].iov_len) {
            done -= static_cast<ssize_t>(left[first].iov_len);
            ++first;
        }
        if (first < left.size()) {
            left[first].iov_base = static_cast<char *>(left[first].iov_base) + done;
            left[first].iov_len -= static_cast<size_t>(done);
        }
    }
    return true;
}

ssize_t CChildProcess::read(void *buffer, size_t size)
{
    if (pipeFd < 0)
        return 0;
    for (;;) {
        const ssize_t got = ::read(pipeFd, buffer, size);
        if (got >= 0 || (errno != EINTR && errno != EAGAIN))
            return got;
        if (errno == EAGAIN && !waitForPipe(POLLIN))
            return -1;
    }
}

bool CChildProcess::stopOverdue()
{
    const double since = secondsSinceInterrupt();
    if (since < 0.0)
        return false;
    if (since >= kWorkingLimit)
        return true;
    if (workStart < 0.0 || since - workStart >= kWorkWindow) {
        const double cpu = cpuSeconds(pid);
        working = workStart < 0.0 || (cpu >= 0.0 && cpu - workCpu >= kWorkingShare * (since - workStart));
        workStart = since;
        workCpu = cpu;
    }
    return since >= kStopGrace && !working;
}

bool CChildProcess::waitForPipe(short events)
{
    pollfd ready = {pipeFd, events, 0};
    while (!stopOverdue()) {
        const int found = poll(&ready, 1, kPollMilliseconds);
        if (found > 0 || (found < 0 && errno != EINTR))
            return true;  // ready, or the call that follows says what is wrong
    }
    errno = ETIMEDOUT;
    return false;
}

bool CChildProcess::finish()
{
    if (pid <= 0)
        return false;
    closeIfOpen(pipeFd);
    // Until now the child may have waited on us (the last frame written
    // under load); only what it does with its input closed tells stuck from slow.
    workStart = -1.0;
    int status = 0;
    pid_t waited;
    double termSentAt = -1.0;
    bool killed = false;
    for (;;) {
        waited = waitpid(pid, &status, WNOHANG);
        if (waited != 0 && !(waited < 0 && errno == EINTR))
            break;
        if (stopOverdue() && termSentAt < 0.0) {
            endedAfterStop = true;
            signalChild(pid, SIGTERM);
            termSentAt = secondsSinceInterrupt();
        } else if (termSentAt >= 0.0 && !killed && secondsSinceInterrupt() - termSentAt >= kKillGrace) {
            signalChild(pid, SIGKILL);
            killed = true;
        }
        poll(nullptr, 0, kPollMilliseconds / 5);
    }
    pid = -1;
    waitStatus = waited > 0 ? status : -1;
    if (errorReader.joinable())
        errorReader.join();
    return waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool CChildProcess::exitedWith(int status) const
{
    return waitStatus != -1 && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == status;
}

std::string CChildProcess::howItEnded() const
{
    if (waitStatus == -1)
        return "could not be waited for";
    if (endedAfterStop) {
        char text[96];
        std::snprintf(text, sizeof text, "did not finish within %.1f s of the stop, and was ended",
                      kStopGrace);
        return text;
    }
    if (WIFSIGNALED(waitStatus))
        return "was killed by signal " + std::to_string(WTERMSIG(waitStatus)) + " (" +
               strsignal(WTERMSIG(waitStatus)) + ")";
    return "exited with status " + std::to_string(WEXITSTATUS(waitStatus));
}

std::string CChildProcess::lastErrorLine() const
{
    std::lock_guard<std::mutex> hold(errorLock);
    size_t end = errorTail.find_last_not_of("\r\n \t");
    if (end == std::string::npos)
        return "";
    const size_t start = errorTail.find_last_of("\r\n", end);
    return errorTail.substr(start == std::string::npos ? 0 : start + 1,
                            end - (start == std::string::npos ? 0 : start + 1) + 1);
}
