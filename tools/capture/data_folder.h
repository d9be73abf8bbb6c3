// Where the demo finds its data set: data/ in the working folder, or the
// folder given with --data. The demo's static objects read data/flashpoints
// before main, so this is settled before them, from the command line.
#pragma once

#include <string>

#include "tools/capture/options.h"

class CDataFolder {
public:
    CDataFolder() = default;
    ~CDataFolder();
    CDataFolder(const CDataFolder &) = delete;
    CDataFolder &operator=(const CDataFolder &) = delete;

    // Checks that the data set is there (a quarter of the demo's files at
    // least), before any work. The demo reads "data/..." from the working
    // folder, so a --data folder is shown to it as data/ of a temporary
    // working folder. False with where it looked and how to fix it.
    bool use(const SCaptureOptions &options, std::string &error);
    // The options' paths, given from where the program was started, made to
    // work from the working folder it moved to.
    void placePaths(SCaptureOptions &options) const;

private:
    std::string startFolder;  // where the program was started, if it moved
    std::string workFolder;   // the temporary one, if any
};
