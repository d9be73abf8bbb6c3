// The data set made whole or not at all: the generator writes into a
// temporary folder beside OUTDIR, which takes OUTDIR's place in one rename at
// the end. A run that fails or is interrupted leaves OUTDIR as it was.
// OUTDIR is replaced only when it is missing, empty, or a data set: the
// generator's own (its marker lists its files) or one made before the
// marker, holding nothing but files the demo reads.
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
    // beside it, with OUTDIR's mode and owner; false with the path and the
    // reason in `error`, and then nothing was made.
    bool open(const std::string &outDir, std::string &error);
    // Where the files go until commit.
    const std::string &path() const { return temporary; }
    // What the user named, as a path from the root.
    const std::string &target() const { return outDir; }

    // Marks the temporary folder as a data set, which then becomes OUTDIR;
    // the earlier data set goes.
    bool commit(std::string &error);

    // From now on SIGINT, SIGTERM and SIGHUP remove the temporary folder and
    // end the program with 128 + the signal. Call before starting threads.
    void removeOnSignals();

private:
    void removeTemporary();
    bool replaceable(std::string &error) const;

    std::string outDir;
    std::string temporary;
    std::mutex lock;  // a signal's clean-up waits for a commit under way
};
