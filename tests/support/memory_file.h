// Test helpers: readers fed from memory, and files written into a scratch folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "tests/support/message_boxes.h"

// A read-only FILE * over a copy of `bytes`; fmemopen refuses size 0, so an
// empty file is an empty temporary file instead.
inline FILE *openMemory(const std::vector<unsigned char> &bytes)
{
    if (bytes.empty())
        return tmpfile();
#ifdef _WIN32
    // No fmemopen on Windows: the same bytes in a temporary file.
    FILE *file = tmpfile();
    if (file &&
        (fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || fseek(file, 0, SEEK_SET) != 0)) {
        fclose(file);
        return nullptr;
    }
    return file;
#else
    return fmemopen(const_cast<unsigned char *>(bytes.data()), bytes.size(), "rb");
#endif
}

// A FILE * over a pipe already holding `bytes` (small ones): it cannot seek.
inline FILE *openPipe(const std::vector<unsigned char> &bytes)
{
    int ends[2];
#ifdef _WIN32
    if (_pipe(ends, 65536, _O_BINARY) != 0)
        return nullptr;
#else
    if (pipe(ends) != 0)
        return nullptr;
#endif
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
template <typename Reader> struct SMemoryLoad {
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

// One folder per test process, gone when the process ends: a test leaves nothing in TMPDIR.
struct CScratchFolder {
    std::string path = std::filesystem::temp_directory_path().generic_string() + "/fjolbar-readers-" +
                       std::to_string(getpid());
    ~CScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline std::string scratchDir()
{
    static CScratchFolder folder;
    std::filesystem::create_directories(folder.path + "/sub");
    return folder.path;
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
