// Prints the demo's data files, one row of app/datafiles.h a line: its kind,
// its global and its path ("-" for a texture made, not read). The build and
// the test scripts read this instead of the header.
#include <cstdio>

#include "app/datafiles.h"

namespace {
const char *kindName(EDataKind kind)
{
    switch (kind) {
    case EDataKind::Flashpoints:
        return "Flashpoints";
    case EDataKind::Track:
        return "Track";
    case EDataKind::Jpeg:
        return "Jpeg";
    case EDataKind::Tga:
        return "Tga";
    case EDataKind::Blank:
        return "Blank";
    case EDataKind::Object:
        return "Object";
    }
    return "?";
}
}  // namespace

int main()
{
    for (const SDataFile &file : kDataFiles)
        std::printf("%s %s %s\n", kindName(file.kind), file.global, file.path ? file.path : "-");
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
