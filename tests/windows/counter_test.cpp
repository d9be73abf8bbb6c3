// The demo's counter on Windows counts from the process's start, so that the
// float it keeps its start instant in stays exact whatever the uptime.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {
TEST(Counter, CountsFromTheProcessStart)
{
    LARGE_INTEGER frequency, system, demo;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE((QueryPerformanceCounter)(&system));  // the system's own, from boot
    ASSERT_TRUE(QueryPerformanceCounter(&demo));
    // The test program started moments ago, whatever the machine's uptime.
    EXPECT_GE(demo.QuadPart, 0);
    EXPECT_LT(demo.QuadPart, 60 * frequency.QuadPart);
    // The same clock, moved by one fixed origin.
    const int64_t origin = system.QuadPart - demo.QuadPart;
    LARGE_INTEGER later, systemLater;
    ASSERT_TRUE(QueryPerformanceCounter(&later));
    ASSERT_TRUE((QueryPerformanceCounter)(&systemLater));
    EXPECT_GE(later.QuadPart, demo.QuadPart);
    EXPECT_LE(systemLater.QuadPart - later.QuadPart, origin + frequency.QuadPart / 100);
    EXPECT_GE(systemLater.QuadPart - later.QuadPart, origin);
}
}  // namespace
