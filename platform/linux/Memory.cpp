/*
 * Reads the process's current and peak resident memory, in KiB, from the kernel.
 */
#include "platform/Memory.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace Platform
{
long long residentKiB()
{
    long long kib = 0;
    if (auto* status = std::fopen ("/proc/self/status", "r"))
    {
        char line[256];
        // For "VmRSS:   1234 kB", atoll skips the blanks and stops at the unit, giving 1234;
        // without such a line the result stays 0.
        while (std::fgets (line, sizeof (line), status) != nullptr)
            if (std::strncmp (line, "VmRSS:", 6) == 0)
                kib = std::atoll (line + 6);
        std::fclose (status);
    }
    return kib;
}

long long peakResidentKiB()
{
    rusage usage {};
    ::getrusage (RUSAGE_SELF, &usage);
    return (long long) usage.ru_maxrss;
}
} // namespace Platform
