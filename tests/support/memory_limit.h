// Caps this process's address space a little above what it uses now, so that
// one large allocation fails while small ones still succeed. Linux only; each
// test case runs in a process of its own, so the cap ends with the case.
#pragma once

#include <cstddef>
#include <cstdio>

// AddressSanitizer reserves terabytes of address space for its shadow and
// aborts rather than fail an allocation, so a cap means nothing under it.
#if defined(__SANITIZE_ADDRESS__)
#define FJOLBAR_NO_ADDRESS_CAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FJOLBAR_NO_ADDRESS_CAP 1
#endif
#endif

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

// False where it cannot be done.
inline bool capAddressSpace(size_t headroomBytes)
{
#if defined(_WIN32) || defined(FJOLBAR_NO_ADDRESS_CAP)
    static_cast<void>(headroomBytes);
    return false;
#else
    FILE *statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    const bool read = statm && std::fscanf(statm, "%lu", &pages) == 1;
    if (statm)
        std::fclose(statm);
    if (!read)
        return false;
    rlimit cap;
    if (getrlimit(RLIMIT_AS, &cap) != 0)
        return false;
    cap.rlim_cur = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + headroomBytes;
    return setrlimit(RLIMIT_AS, &cap) == 0;
#endif
}
