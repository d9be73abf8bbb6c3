// Fuzz target: the flash-time reader on arbitrary text.
#include <sstream>
#include <string>

#include "tests/support/fuzz_support.h"
#include "timer/timer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Its constructor reads data/flashpoints; the fuzzer's text replaces that list.
    CTimer timer;
    timer.flashPoints.clear();
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    timer.readPoints(in);
    if (timer.flashCount != static_cast<int>(timer.flashPoints.size()))
        __builtin_trap();
    return 0;
}
