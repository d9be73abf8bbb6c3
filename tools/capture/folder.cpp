// An output folder made and tried.
#include "tools/capture/folder.h"

#include <filesystem>

#include "tools/output/whole_file.h"

bool prepareFolder(const std::string &dir, bool create, std::string &error)
{
    std::error_code made;
    // create_directories returns false both when the folder already exists and when it fails, and
    // only a set error code tells the two apart, so an existing folder goes on to the probe.
    if (create && !std::filesystem::create_directories(dir, made) && made) {
        error = "cannot create the folder " + dir + ": " + made.message();
        return false;
    }
    const std::string probeName = ".fjolbar-capture";
    // The filter matches only the probe's own name, so nothing else in the folder is a candidate
    // for removal.
    removeLeftoverParts(dir, [&probeName](const std::string &name) { return name == probeName; });
    CWholeFile probe(dir + "/" + probeName);
    if (!probe.open(error)) {
        error = "cannot write in the folder " + dir + ": " + systemReason(probe.failureCode());
        return false;
    }
    return true;  // the probe goes with its destructor
}
