// Temporary files beside their final names, renamed when complete.
#include "tools/output/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {
// Hidden, and unique across processes and threads, so that two writers of
// one path never share a temporary file: the last rename wins, whole.
std::string temporaryName(const std::string &path)
{
    // Shared by all threads; with the process id it keeps each name distinct. "out/a.wav" becomes
    // "out/.a.wav.1234-0.part" for pid 1234.
    static std::atomic<unsigned> serial{0};
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".part";
}
}  // namespace

bool checkReplaceable(const std::string &path, std::string &error)
{
    const std::string folder = folderOf(path);
    // With no slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    struct stat there;
    // lstat judges a link at the path itself, while stat on the folder follows links.
    const bool exists = lstat(path.c_str(), &there) == 0;
    struct stat holder;
    const bool folderThere = stat(folder.c_str(), &holder) == 0;
    // A non-positive pathconf result, whether an error or no limit, skips both name-length checks
    // below.
    errno = 0;
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    // Builds a real temporary name for its length, using up one serial number.
    const std::string temporary = temporaryName(path);
    const size_t temporaryLength = temporary.size() - (temporary.find_last_of('/') + 1);
    // Checks run in order and only the first match sets `error`; the sticky-folder case applies
    // only to a non-root user who owns neither the file nor the folder.
    if (exists && S_ISDIR(there.st_mode))
        error = "cannot write " + describeFailure(path, EISDIR);
    else if (exists && !S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode))
        error = "cannot write " + path + ": it is not a regular file, and is left as it is";
    else if (exists && folderThere && (holder.st_mode & S_ISVTX) && geteuid() != 0 &&
             there.st_uid != geteuid() && holder.st_uid != geteuid())
        error = "cannot replace " + describeFailure(path, EPERM) +
                " (it is another user's, in a folder where only its owner may replace it)";
    else if (longest > 0 && name.size() > static_cast<size_t>(longest))
        error = "cannot write " + describeFailure(path, ENAMETOOLONG);
    // A few characters spare: the temporary names' serial numbers grow.
    else if (longest > 0 && temporaryLength + 3 > static_cast<size_t>(longest))
        error = "cannot write " + path +
                ": the name is too long to be written first under a temporary name (" +
                std::to_string(longest - (temporaryLength + 3 - name.size())) + " characters at most here)";
    // Worked example: with a limit of 255 and a temporary name 16 characters longer than the name,
    // the message allows 255 - (16 + 3) = 236 characters.
    return error.empty();
}

std::string systemReason(int code)
{
    // The platform's text for an errno value, through std::system_category.
    return std::system_category().message(code);
}

std::string describeFailure(const std::string &path, int code)
{
    return path + ": " + systemReason(code);
}

std::string whatFailed(std::exception_ptr thrown)
{
    try {
        // bad_alloc is caught before std::exception because it derives from it, so allocation
        // failures get the fixed text.
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc &) {
        return "out of memory";
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

std::string folderOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // A path like "/a" gives "/" rather than an empty folder.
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
    // Reopening first drops any earlier temporary file.
    discard();
    // Up to 100 names are tried, each with a fresh serial; if all exist, EEXIST is reported.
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
        // On success the FILE owns the descriptor; on failure the descriptor is closed and the
        // file unlinked here, since `file` is null.
        file = fdopen(fd, "wb");
        if (!file) {
            failure = errno;
            error = describeFailure(target, failure);
            ::close(fd);
            ::unlink(temporary.c_str());
            // Clearing the name stops a later discard from unlinking a path that is already gone.
            temporary.clear();
            return false;
        }
        // Resets any failure left from an earlier use of this object.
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
    // After the first failure, writes stop, so commit reports that first errno.
    if (failure != 0 || !file)
        return false;
    // fwrite need not set errno, so EIO stands in when it reports nothing.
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
    // Both flush and close run even if one fails; only the first failure is kept.
    if (file) {
        if (std::fflush(file) != 0 && failure == 0)
            failure = errno;
        if (std::fclose(file) != 0 && failure == 0)
            failure = errno;
        file = nullptr;
    }
    // rename runs only when nothing failed, so the final name is never replaced by a partial file.
    if (failure == 0 && std::rename(temporary.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        error = describeFailure(target, failure);
        discard();
        return false;
    }
    // With the name cleared, the destructor's discard leaves the renamed file alone.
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
    // The result is ignored here because write keeps its failure for commit to report.
    file.write(data, size);
    return file.commit(error);
}

bool processGone(pid_t pid)
{
    // Signal 0 only tests for the process; EPERM, meaning a live process of another user, does not
    // count as gone.
    return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

void removeLeftoverParts(const std::string &folder,
                         const std::function<bool(const std::string &name)> &wanted)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;  // the output's own check says why
    const std::string suffix = ".part";
    while (const dirent *entry = readdir(dir)) {
        // .NAME.PID-N.part
        const std::string part = entry->d_name;
        if (part.size() < 1 + 1 + 4 + suffix.size() || part[0] != '.' ||
            part.compare(part.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // ".a.wav.1234-0.part" gives the stem "a.wav.1234-0", pid "1234", serial "0" and the name
        // "a.wav".
        const std::string stem = part.substr(1, part.size() - 1 - suffix.size());
        const size_t dash = stem.find_last_of('-');
        const size_t dot = dash == std::string::npos ? std::string::npos : stem.find_last_of('.', dash);
        // A dot at 0 would leave an empty output name.
        if (dot == std::string::npos || dot == 0)
            continue;
        const std::string pid = stem.substr(dot + 1, dash - dot - 1);
        const std::string serial = stem.substr(dash + 1);
        // Fewer than 10 digits keeps atol's result within pid_t.
        const bool numbers = !pid.empty() && !serial.empty() && pid.size() < 10 &&
                             pid.find_first_not_of("0123456789") == std::string::npos &&
                             serial.find_first_not_of("0123456789") == std::string::npos;
        if (!numbers || !wanted(stem.substr(0, dot)))
            continue;
        const std::string path = folder + "/" + part;
        struct stat info;
        // Only regular files of this user whose writing process is gone are removed.
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
            processGone(static_cast<pid_t>(std::atol(pid.c_str()))))
            ::unlink(path.c_str());
    }
    closedir(dir);
}
