// Where the demo finds its data set: data/ in the working folder, or the
// folder given with --data.
#pragma once

#include <string>

#include "tools/capture/options.h"

class CDataFolder {
public:
    CDataFolder() = default;
    ~CDataFolder();
    CDataFolder(const CDataFolder &) = delete;
    CDataFolder &operator=(const CDataFolder &) = delete;

    // Checks that the data set is there, before any work. The demo reads
    // "data/..." from the working folder, so a --data folder is shown to it
    // as data/ of a temporary working folder (the paths in `options` are
    // made absolute first). False with where it looked and how to fix it.
    bool use(SCaptureOptions &options, std::string &error);

private:
    std::string workFolder;  // the temporary one, if any
};
