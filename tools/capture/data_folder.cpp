// The data set found, or a clear refusal before anything is written.
#include "tools/capture/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

#include "app/datafiles.h"
#include "tools/output/name_list.h"
#include "tools/output/whole_file.h"

namespace fs = std::filesystem;

namespace {
bool isFolder(const std::string &path, int &code)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        code = errno;
        return false;
    }
    code = ENOTDIR;
    return S_ISDIR(info.st_mode);
}

void makeAbsolute(std::string &path, const std::string &from)
{
    if (!path.empty())
        path = (fs::path(from) / path).lexically_normal().string();
}

// TMPDIR/fjolbar-capture-PID-XXXXXX: the working folder of a --data run.
const char *const kWorkFolderPrefix = "fjolbar-capture-";

// The working folders of runs that were killed before they could remove
// them: ours, their PID gone, holding nothing but the link to a data set.
void removeLeftoverWorkFolders(const std::string &tmp)
{
    std::error_code failed;
    const std::string prefix = kWorkFolderPrefix;
    for (fs::directory_iterator entry(tmp, failed), end; !failed && entry != end; entry.increment(failed)) {
        const std::string name = entry->path().filename().string();
        const size_t dash = name.find('-', prefix.size());
        if (name.compare(0, prefix.size(), prefix) != 0 || dash == std::string::npos ||
            name.size() != dash + 7)
            continue;
        const std::string pid = name.substr(prefix.size(), dash - prefix.size());
        if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string folder = entry->path().string();
        struct stat info;
        if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
            !processGone(static_cast<pid_t>(std::atol(pid.c_str()))))
            continue;
        const std::string link = folder + "/data";
        if (lstat(link.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            unlink(link.c_str());
        rmdir(folder.c_str());  // fails, and keeps it, when anything else is in it
    }
}

// A refusal names this many of the missing files.
const size_t kNamedMissing = 3;

// A folder with hardly any of the demo's files (under a quarter) is some
// other folder: the demo would run on it, grey and silent. A set with files
// missing, even all its textures (as the pictures' control runs have), is
// still shown, and the demo names what it lacks.
bool holdsDataSet(const std::string &folder, std::string &error)
{
    std::vector<std::string> missing;
    std::set<std::string> seen;
    size_t listed = 0;
    for (const SDataFile &file : kDataFiles) {
        if (!file.path || !seen.insert(file.path).second)
            continue;
        ++listed;
        const std::string inside = fs::path(file.path).lexically_relative("data").string();
        struct stat info;
        if (stat((folder + "/" + inside).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            missing.push_back(file.path);
    }
    if ((listed - missing.size()) * 4 >= listed)
        return true;
    error = folder + " is not a data set: it lacks " + std::to_string(missing.size()) + " of the " +
            std::to_string(listed) + " files the demo reads (";
    error += someOf(missing, kNamedMissing) + "); give --data the folder tools/setup makes (build/data)";
    return false;
}

std::string currentFolder()
{
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? here : ".";
}
}  // namespace

CDataFolder::~CDataFolder()
{
    if (workFolder.empty())
        return;
    unlink((workFolder + "/data").c_str());
    rmdir(workFolder.c_str());
}

bool CDataFolder::use(const SCaptureOptions &options, std::string &error)
{
    int code = 0;
    if (options.dataDir.empty()) {
        if (isFolder("data", code))
            return holdsDataSet(currentFolder() + "/data", error);
        error = "no data/ folder in " + currentFolder() +
                ": run fjolbar-capture in the folder that holds the data set (build/, where tools/setup "
                "makes it), or give --data DIR";
        return false;
    }
    if (!isFolder(options.dataDir, code)) {
        error = "--data: " + describeFailure(options.dataDir, code);
        return false;
    }
    // Without a working folder (deleted under the program) there is no
    // place to start from: said, not thrown.
    std::error_code failed;
    const fs::path here = fs::current_path(failed);
    if (failed) {
        error = "cannot tell the working folder: " + failed.message();
        return false;
    }
    fs::path normal = (here / options.dataDir).lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    const std::string target = normal.string();
    if (!holdsDataSet(target, error))
        return false;
    const char *tmp = std::getenv("TMPDIR");
    const std::string tmpFolder = tmp && *tmp ? tmp : "/tmp";
    removeLeftoverWorkFolders(tmpFolder);
    std::string folder = tmpFolder + "/" + kWorkFolderPrefix + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(&folder[0])) {
        error = "cannot make a working folder: " + describeFailure(folder, errno);
        return false;
    }
    workFolder = folder;
    startFolder = here.string();
    if (symlink(target.c_str(), (folder + "/data").c_str()) != 0 || chdir(folder.c_str()) != 0) {
        error = "cannot show " + target + " to the demo as data/: " + describeFailure(folder, errno);
        return false;
    }
    return true;
}

void CDataFolder::placePaths(SCaptureOptions &options) const
{
    if (startFolder.empty())
        return;
    for (std::string *path : {&options.outDir, &options.framesDir, &options.videoPath, &options.sheetPath})
        makeAbsolute(*path, startFolder);
}
