// The data set made whole or not at all: the generator writes into a
// temporary folder beside OUTDIR, which takes OUTDIR's place in one rename at
// the end. A run that fails or is interrupted leaves OUTDIR as it was.
#pragma once

#include <mutex>
#include <string>

class CDataSetFolder {
public:
    CDataSetFolder() = default;
    // The temporary folder goes, unless it was committed.
    ~CDataSetFolder();
    CDataSetFolder(const CDataSetFolder &) = delete;
    CDataSetFolder &operator=(const CDataSetFolder &) = delete;

    // Checks that OUTDIR can be replaced and makes the temporary folder
    // beside it; false with the path and the system's reason in `error`.
    bool open(const std::string &outDir, std::string &error);
    // Where the files go until commit.
    const std::string &path() const { return temporary; }
    // What the user named, as a path from the root.
    const std::string &target() const { return outDir; }

    // The temporary folder becomes OUTDIR; the earlier data set goes.
    bool commit(std::string &error);

    // From now on SIGINT, SIGTERM and SIGHUP remove the temporary folder and
    // end the program with 128 + the signal. Call before starting threads.
    void removeOnSignals();

private:
    void removeTemporary();

    std::string outDir;
    std::string temporary;
    std::mutex lock;  // a signal's clean-up waits for a commit under way
};
