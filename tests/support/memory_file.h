// Test helpers: readers fed from memory, and files written into a scratch folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/message_boxes.h"

// A read-only FILE * over a copy of `bytes`; fmemopen refuses size 0, so an
// empty file is an empty temporary file instead.
inline FILE *openMemory(const std::vector<unsigned char> &bytes)
{
    if (bytes.empty()) return tmpfile();
    return fmemopen(const_cast<unsigned char *>(bytes.data()), bytes.size(), "rb");
}

// A FILE * over a pipe already holding `bytes` (small ones): it cannot seek.
inline FILE *openPipe(const std::vector<unsigned char> &bytes)
{
    int ends[2];
    if (pipe(ends) != 0) return nullptr;
    const bool written = write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(ends[1]);
    if (!written) {
        close(ends[0]);
        return nullptr;
    }
    return fdopen(ends[0], "rb");
}

// A reader after read(reader, file) on a FILE * over some bytes (in memory,
// or through a pipe that cannot seek): what it returned and the message
// boxes it showed.
template <typename Reader>
struct SMemoryLoad {
    bool ok = false;
    Reader reader;
    std::vector<SMessageBox> boxes;
};

using FileOpener = FILE *(*)(const std::vector<unsigned char> &bytes);

template <typename Reader, typename Read>
void loadFromMemory(const std::vector<unsigned char> &bytes, SMemoryLoad<Reader> &load, Read read,
                    FileOpener open = openMemory)
{
    CMessageBoxRecorder recorder;
    FILE *file = open(bytes);
    ASSERT_NE(file, nullptr);
    load.ok = read(load.reader, file);
    fclose(file);
    load.boxes = recorder.boxes;
}

// The reader refused its bytes with exactly this one message box.
template <typename Reader> void expectRefusedWith(const SMemoryLoad<Reader> &load, const SMessageBox &box)
{
    EXPECT_FALSE(load.ok);
    ASSERT_EQ(load.boxes.size(), 1u);
    EXPECT_EQ(load.boxes[0], box);
}

inline std::string scratchDir()
{
    std::string dir = "/tmp/fjolbar-readers-" + std::to_string(getpid());
    std::filesystem::create_directories(dir + "/sub");
    return dir;
}

inline std::string writeScratchFile(const std::string &name, const std::vector<unsigned char> &bytes)
{
    std::string path = scratchDir() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::vector<unsigned char> readWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<unsigned char> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}
