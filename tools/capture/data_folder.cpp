// The data set found, or a clear refusal before anything is written.
#include "tools/capture/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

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
            return true;
        char here[PATH_MAX];
        error = std::string("no data/ folder in ") + (getcwd(here, sizeof here) ? here : ".") +
                ": run fjolbar-capture in the folder that holds the data set (build/, where tools/setup "
                "makes it), or give --data DIR";
        return false;
    }
    if (!isFolder(options.dataDir, code)) {
        error = "--data: " + describeFailure(options.dataDir, code);
        return false;
    }
    const char *tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/fjolbar-capture-XXXXXX";
    const std::string target = fs::absolute(options.dataDir).lexically_normal().string();
    if (!mkdtemp(&folder[0])) {
        error = "cannot make a working folder: " + describeFailure(folder, errno);
        return false;
    }
    workFolder = folder;
    startFolder = fs::current_path().string();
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
