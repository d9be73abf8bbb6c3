// The program's entry point on this platform: finds the data set, then hands
// over to the demo's WinMain.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/linux/layer.h"

namespace {
bool holdsData(const std::string &folder)
{
    struct stat info;
    return stat((folder + "data").c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Double-clicked, or started as build/fjolbar from the top: the data set is
// beside the program, not in the working folder. Before the static objects,
// which read it as they are built.
struct SDataBesideProgram {
    SDataBesideProgram()
    {
        char program[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
        if (holdsData("") || length <= 0)
            return;
        std::string folder(program, static_cast<size_t>(length));
        folder.erase(folder.find_last_of('/') + 1);
        if (holdsData(folder) && chdir(folder.c_str()) != 0)
            return;  // then the demo reports each file it cannot read
    }
};
__attribute__((init_priority(101))) SDataBesideProgram g_dataBesideProgram;
}  // namespace

int main(int argc, char **argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, &commandLine[0], SW_SHOWNORMAL);
}
