// What the readers that check sizes before they allocate (TGA, object files)
// need to know of an open file.
#pragma once

#include <cstdint>
#include <cstdio>

// Bytes from the current position to the end, or -1 if the stream cannot seek.
inline int64_t bytesLeft(FILE *file)
{
    const long here = ftell(file);
    if (here < 0 || fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = ftell(file);
    if (end < 0 || fseek(file, here, SEEK_SET) != 0)
        return -1;
    return static_cast<int64_t>(end) - here;
}
