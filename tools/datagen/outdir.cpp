// The temporary folder beside OUTDIR and the rename that puts it in place.
#include "tools/datagen/outdir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "app/datafiles.h"
#include "tools/output/name_list.h"
#include "tools/output/stop_signals.h"
#include "tools/output/whole_file.h"

namespace fs = std::filesystem;

namespace {
// The stamp the build writes beside the set once the generator has run.
const char *const kBuildStamp = ".generated";
// A refusal names this many of what is in the way.
const size_t kNamedEntries = 3;

// The set's files as they lie in OUTDIR, one a line: the marker's text.
std::string dataSetListing()
{
    std::set<std::string> names;
    for (const SDataFile &file : kDataFiles)
        if (file.path)
            names.insert(fs::path(file.path).lexically_relative("data").generic_string());
    std::string text;
    for (const std::string &name : names)
        text += name + "\n";
    return text;
}

// What a data set in `folder` may hold: today's files, those its marker
// lists (an older generator's), the marker, the build's stamp, and the
// folders on their way.
void allowedEntries(const fs::path &folder, std::set<std::string> &files, std::set<std::string> &folders)
{
    std::string listing = dataSetListing();
    struct stat info;
    const fs::path marker = folder / kDataSetMarker;
    if (lstat(marker.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        std::ifstream in(marker);
        listing += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t start = 0;
    for (size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1) {
        const fs::path name = fs::path(listing.substr(start, end - start)).lexically_normal();
        if (name.empty() || name.is_absolute() || *name.begin() == "..")
            continue;
        files.insert(name.generic_string());
        for (fs::path up = name.parent_path(); !up.empty(); up = up.parent_path())
            folders.insert(up.generic_string());
    }
    files.insert(kDataSetMarker);
    files.insert(kBuildStamp);
}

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

// Only what the generator made may go: anything else in OUTDIR, or OUTDIR
// being a link (whose target would be emptied) or a file, refuses the run.
bool CDataSetFolder::replaceable(std::string &error) const
{
    struct stat info;
    if (lstat(outDir.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return true;
        error = describeFailure(outDir, errno);
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        error = outDir + " is a symbolic link, not a data set; nothing was changed";
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = describeFailure(outDir, ENOTDIR) + "; nothing was changed";
        return false;
    }
    std::set<std::string> files, folders;
    const fs::path top(outDir);
    allowedEntries(top, files, folders);
    std::vector<std::string> foreign;
    std::error_code failed;
    fs::recursive_directory_iterator entry(top, failed), end;
    for (; !failed && entry != end; entry.increment(failed)) {
        const std::string name = entry->path().lexically_relative(top).generic_string();
        const fs::file_type type = entry->symlink_status(failed).type();
        if (failed)
            break;
        if (type == fs::file_type::directory && folders.count(name))
            continue;
        if (type == fs::file_type::regular && files.count(name))
            continue;
        foreign.push_back(name + (type == fs::file_type::directory ? "/" : ""));
        if (type == fs::file_type::directory)
            entry.disable_recursion_pending();
    }
    if (failed) {
        error = "cannot look into " + describeFailure(outDir, failed.value()) + "; nothing was changed";
        return false;
    }
    if (foreign.empty())
        return true;
    std::sort(foreign.begin(), foreign.end());
    error = outDir + " holds files that are not a data set: ";
    error += someOf(foreign, kNamedEntries) + "; nothing was changed";
    return false;
}

bool CDataSetFolder::open(const std::string &given, std::string &error)
{
    std::error_code failed;
    fs::path out = fs::absolute(given, failed).lexically_normal();
    if (!out.has_filename())
        out = out.parent_path();
    outDir = out.string();
    if (failed || out == out.root_path()) {
        error = "cannot put a data set at " + given + (failed ? ": " + failed.message() : "");
        return false;
    }
    // A link is that name, not the folder it leads to.
    struct stat info;
    const bool exists = lstat(out.c_str(), &info) == 0;
    if (!replaceable(error))
        return false;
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
    // The set takes the earlier folder's owner and mode (the owner as far as
    // this user may give it; chown first, as it may clear the mode's set-id bits).
    if (exists) {
        [[maybe_unused]] const int kept = chown(temporary.c_str(), info.st_uid, info.st_gid);
    }
    chmod(temporary.c_str(), exists ? info.st_mode & 07777 : folderMode());
    return true;
}

bool CDataSetFolder::commit(std::string &error)
{
    std::lock_guard<std::mutex> hold(lock);
    // Looked at again: something may have been put there during the run.
    if (!replaceable(error))
        return false;
    const std::string listing = dataSetListing();
    if (!writeWholeFile(temporary + "/" + kDataSetMarker, listing.data(), listing.size(), error))
        return false;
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
    const sigset_t stops = stopSignalSet();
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
