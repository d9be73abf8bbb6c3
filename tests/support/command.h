// What a shell command prints on its standard output, for tests that ask an
// independent tool (identify, ffprobe, ffmpeg) about a file.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// The output, and in *status (when given) the exit status, -1 when the
// command did not run or did not exit.
inline std::string runCommand(const std::string &command, int *status = nullptr)
{
    std::string out;
    if (status)
        *status = -1;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int ended = pclose(pipe);
    if (status && ended != -1 && WIFEXITED(ended))
        *status = WEXITSTATUS(ended);
    return out;
}
