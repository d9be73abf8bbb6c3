// fjolbar.exe started from another folder (a shortcut's "Start in", a file
// manager, a launcher) takes the data set beside the program, as the Linux
// player does. Linked into the program only, never into the tests.
#include <windows.h>

#include <string>

namespace {
bool holdsData(const std::wstring &folder)
{
    const DWORD attributes = GetFileAttributesW((folder + L"data").c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program's full path, however long; empty when the system cannot say.
std::wstring programPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768)
            return std::wstring();
        path.resize(path.size() * 2);
    }
}

// Before the demo's static objects, which read the data set as they are built.
struct SDataBesideProgram {
    SDataBesideProgram()
    {
        if (holdsData(L""))
            return;
        std::wstring folder = programPath();
        const size_t slash = folder.find_last_of(L"\\/");
        if (slash == std::wstring::npos)
            return;
        folder.erase(slash + 1);
        // On failure the demo reports each file it cannot read, as before.
        if (holdsData(folder))
            SetCurrentDirectoryW(folder.c_str());
    }
};
__attribute__((init_priority(101))) SDataBesideProgram g_dataBesideProgram;
}  // namespace
