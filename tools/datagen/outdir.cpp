// The temporary folder beside OUTDIR and the rename that puts it in place.
#include "tools/datagen/outdir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <thread>

#include "tools/output/whole_file.h"

namespace fs = std::filesystem;

namespace {
// What a folder made by mkdir would get: mkdtemp makes it private.
mode_t folderMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0777 & ~mask;
}

// Swaps the two folders in one step where the file system can; else moves
// the old one aside first (a moment without OUTDIR, never a half one).
bool replaceFolder(const std::string &from, const std::string &to, int &code)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    code = errno;
    if (code == ENOENT) {  // no earlier data set
        if (std::rename(from.c_str(), to.c_str()) == 0)
            return true;
        code = errno;
        return false;
    }
    if (code != EINVAL && code != ENOSYS)
        return false;
    const std::string aside = from + ".old";
    if (std::rename(to.c_str(), aside.c_str()) != 0) {
        code = errno;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        code = errno;
        std::rename(aside.c_str(), to.c_str());
        return false;
    }
    // The earlier set takes the temporary name, which is removed after.
    std::rename(aside.c_str(), from.c_str());
    return true;
}
}  // namespace

CDataSetFolder::~CDataSetFolder()
{
    std::lock_guard<std::mutex> hold(lock);
    removeTemporary();
}

bool CDataSetFolder::open(const std::string &given, std::string &error)
{
    std::error_code failed;
    fs::path out = fs::absolute(given, failed).lexically_normal();
    if (!out.has_filename())
        out = out.parent_path();
    struct stat info;
    const bool exists = lstat(out.c_str(), &info) == 0;
    // A link to a data set is kept: the set it points at is replaced.
    if (exists && S_ISLNK(info.st_mode))
        out = fs::canonical(out, failed);
    outDir = out.string();
    if (failed || out == out.root_path()) {
        error = "cannot put a data set at " + given + (failed ? ": " + failed.message() : "");
        return false;
    }
    if (exists && !fs::is_directory(out, failed)) {
        error = describeFailure(outDir, ENOTDIR);
        return false;
    }
    const std::string parent = out.parent_path().string();
    fs::create_directories(parent, failed);
    if (failed) {
        error = "cannot make the folder " + describeFailure(parent, failed.value());
        return false;
    }
    std::string pattern = parent + "/." + out.filename().string() + ".XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        error = "cannot make a folder in " + describeFailure(parent, errno);
        return false;
    }
    temporary = pattern;
    chmod(temporary.c_str(), folderMode());
    return true;
}

bool CDataSetFolder::commit(std::string &error)
{
    std::lock_guard<std::mutex> hold(lock);
    int code = 0;
    if (!replaceFolder(temporary, outDir, code)) {
        error = "cannot put the data set in place: " + describeFailure(outDir, code);
        return false;
    }
    removeTemporary();  // now the earlier data set, if there was one
    return true;
}

void CDataSetFolder::removeOnSignals()
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::thread([this, stops] {
        int signal = 0;
        sigwait(&stops, &signal);
        std::lock_guard<std::mutex> hold(lock);
        if (!temporary.empty())
            std::fprintf(stderr, "fjolbar-datagen: interrupted; %s is as it was\n", outDir.c_str());
        removeTemporary();
        std::fflush(nullptr);
        _exit(128 + signal);
    }).detach();
}

void CDataSetFolder::removeTemporary()
{
    if (temporary.empty())
        return;
    // A writer still at work may add a file while the folder is emptied.
    std::error_code failed;
    for (int attempt = 0; attempt < 10 && fs::exists(temporary, failed); ++attempt)
        fs::remove_all(temporary, failed);
    temporary.clear();
}
