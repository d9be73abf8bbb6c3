// What a shell command prints on its standard output, for tests that ask an
// independent tool (identify, ffprobe, ffmpeg) about a file.
#pragma once

#include <cstdio>
#include <string>

inline std::string runCommand(const std::string &command)
{
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}
