// Output folders, checked before the first frame.
#pragma once

#include <string>

// Makes the folder and its parents when `create`; then proves it takes new
// files by making one, which is what counts (a read-only disk, a name that is
// a file, or no permission all fail here, before any work). False with the
// folder and the system's reason in `error`.
bool prepareFolder(const std::string &dir, bool create, std::string &error);
