// Running a program without a shell: fork, exec, pipes, and its error stream kept.
#include "tools/capture/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {
// Keeps the tail of the error stream: enough for its last lines.
const size_t kErrorTailBytes = 4096;
const int kPipeBytes = 1 << 20;

void closeIfOpen(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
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
    if ((pipe != EPipe::kNoPipe && pipe2(data, O_CLOEXEC) != 0) || pipe2(errors, O_CLOEXEC) != 0 ||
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
    if (pid == 0) {
        setpgid(0, 0);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        if (pipe == EPipe::kToStdin)
            dup2(data[0], STDIN_FILENO);
        if (pipe == EPipe::kFromStdout)
            dup2(data[1], STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        execvp(args[0], args.data());
        const int code = errno;
        [[maybe_unused]] const ssize_t told = ::write(execStatus[1], &code, sizeof code);
        _exit(127);
    }
    closeIfOpen(errors[1]);
    closeIfOpen(execStatus[1]);
    if (pipe == EPipe::kToStdin) {
        closeIfOpen(data[0]);
        pipeFd = data[1];
        // A frame is 2 MB: a larger pipe wakes the reader a few times a
        // frame instead of thirty. Only a hint; the default still works.
        fcntl(pipeFd, F_SETPIPE_SZ, kPipeBytes);
    } else if (pipe == EPipe::kFromStdout) {
        closeIfOpen(data[1]);
        pipeFd = data[0];
    }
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
    ssize_t got;
    do
        got = ::read(pipeFd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

bool CChildProcess::finish()
{
    if (pid <= 0)
        return false;
    closeIfOpen(pipeFd);
    int status = 0;
    pid_t waited;
    do
        waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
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
