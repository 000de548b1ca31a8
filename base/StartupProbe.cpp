/*
 * Reports the moment of a program's first paint and its memory use at that point.
 * reportFirstPaint() gets the figures from the other two functions and prints them as one line.
 */
#include "StartupProbe.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>

namespace StartupProbe
{
long long monotonicNanoseconds()
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return (long long) now.tv_sec * 1000000000LL + now.tv_nsec;
}

long long residentKiB()
{
    long long kib = 0;
    if (auto* status = std::fopen ("/proc/self/status", "r"))
    {
        char line[256];
        // From "VmRSS:   51200 kB" atoll skips the blanks and stops at the unit, giving 51200.
        while (std::fgets (line, sizeof (line), status) != nullptr)
            if (std::strncmp (line, "VmRSS:", 6) == 0)
                kib = std::atoll (line + 6);
        std::fclose (status);
    }
    return kib;
}

bool reportFirstPaint()
{
    static bool reported = false;
    if (reported)
        return false;
    // Set before the variable is looked at, so that later paints return at once, whether or not
    // the probe was asked for.
    reported = true;

    const char* asked = std::getenv ("VELTRO_STARTUP_PROBE");
    if (asked == nullptr || std::strcmp (asked, "1") != 0)
        return false;

    std::printf ("painted %lld %lld\n", monotonicNanoseconds(), residentKiB());
    // Output to a pipe is buffered; the flush hands the line over without waiting for the exit.
    std::fflush (stdout);
    return true;
}
} // namespace StartupProbe
