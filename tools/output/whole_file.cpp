// Temporary files beside their final names, renamed when complete.
#include "tools/output/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace {
// Hidden, and unique across processes and threads, so that two writers of
// one path never share a temporary file: the last rename wins, whole.
std::string temporaryName(const std::string &path)
{
    static std::atomic<unsigned> serial{0};
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".part";
}
}  // namespace

std::string systemReason(int code)
{
    return std::system_category().message(code);
}

std::string describeFailure(const std::string &path, int code)
{
    return path + ": " + systemReason(code);
}

std::string folderOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

CWholeFile::CWholeFile(std::string path) : target(std::move(path))
{
}

CWholeFile::~CWholeFile()
{
    discard();
}

bool CWholeFile::open(std::string &error)
{
    discard();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(target);
        // 0666 and the umask, as for any new file; O_EXCL keeps it our own.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            failure = errno;
            error = describeFailure(target, failure);
            temporary.clear();
            return false;
        }
        file = fdopen(fd, "wb");
        if (!file) {
            failure = errno;
            error = describeFailure(target, failure);
            ::close(fd);
            ::unlink(temporary.c_str());
            temporary.clear();
            return false;
        }
        failure = 0;
        return true;
    }
    failure = EEXIST;
    error = describeFailure(target, failure);
    temporary.clear();
    return false;
}

bool CWholeFile::write(const void *data, size_t size)
{
    if (failure != 0 || !file)
        return false;
    errno = 0;
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        failure = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool CWholeFile::commit(std::string &error)
{
    if (temporary.empty()) {
        error = describeFailure(target, EBADF);
        return false;
    }
    if (file) {
        if (std::fflush(file) != 0 && failure == 0)
            failure = errno;
        if (std::fclose(file) != 0 && failure == 0)
            failure = errno;
        file = nullptr;
    }
    if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        error = describeFailure(target, failure);
        discard();
        return false;
    }
    temporary.clear();
    return true;
}

void CWholeFile::discard()
{
    if (file)
        std::fclose(file);
    file = nullptr;
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    temporary.clear();
}

bool writeWholeFile(const std::string &path, const void *data, size_t size, std::string &error)
{
    CWholeFile file(path);
    if (!file.open(error))
        return false;
    file.write(data, size);
    return file.commit(error);
}
