// Files written whole or not at all, for the generator and the capture tool:
// each is made under a temporary name in its own folder (so that the rename
// never crosses file systems) and renamed over its final name only once it is
// complete. A failure names the final path and the system's reason.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

class CWholeFile {
public:
    explicit CWholeFile(std::string path);
    // A file that was not committed is removed.
    ~CWholeFile();
    CWholeFile(const CWholeFile &) = delete;
    CWholeFile &operator=(const CWholeFile &) = delete;

    // Creates the temporary file; false with "PATH: reason" in `error`.
    bool open(std::string &error);
    // Appends bytes; the first failure is kept for commit to report.
    bool write(const void *data, size_t size);
    // errno of what failed first (opening, a write), or 0.
    int failureCode() const { return failure; }
    // For another program that writes the file itself (it must truncate it).
    const std::string &temporaryPath() const { return temporary; }
    const std::string &path() const { return target; }

    // Closes and renames; false with "PATH: reason" in `error` when a write,
    // the close or the rename failed, and the temporary file is then gone.
    bool commit(std::string &error);
    void discard();

private:
    std::string target;
    std::string temporary;
    FILE *file = nullptr;
    int failure = 0;  // errno of what failed first
};

// Whether a file can be made at `path` and take its place, tried before any
// work: not a folder or a device there, one this user may replace (a sticky
// folder keeps another user's file), a name whose temporary name fits.
// False with "cannot write PATH: reason" in `error`.
bool checkReplaceable(const std::string &path, std::string &error);

// The whole of `data` at `path`; false with "PATH: reason" in `error`.
bool writeWholeFile(const std::string &path, const void *data, size_t size, std::string &error);

// The system's words for errno `code`.
std::string systemReason(int code);
// "PATH: the system's words for errno `code`".
std::string describeFailure(const std::string &path, int code);

// One line for what an exception ended the work with: "out of memory" for
// an allocation, else its own words.
std::string whatFailed(std::exception_ptr thrown);

// The folder that holds `path`: "." for a bare name.
std::string folderOf(const std::string &path);

// True when no process has this id: what it left behind is nobody's now.
bool processGone(pid_t pid);
// Removes from `folder` the temporary files of runs that were killed before
// they could (".NAME.PID-N.part" of a gone PID, ours), for the names `wanted`
// says are this run's outputs. Those of a live run stay.
void removeLeftoverParts(const std::string &folder,
                         const std::function<bool(const std::string &name)> &wanted);
