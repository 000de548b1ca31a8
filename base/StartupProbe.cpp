/*
 * Gives a benchmark one line of clock and memory figures at the first paint.
 */
#include "StartupProbe.h"
#include "platform/Memory.h"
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

long long residentKiB() { return Platform::residentKiB(); }

bool reportFirstPaint()
{
    static bool reported = false;
    if (reported)
        return false;
    // Used up by the first call even when the probe is off, so later paints skip the environment
    // lookup.
    reported = true;

    const char* asked = std::getenv ("VELTRO_STARTUP_PROBE");
    if (asked == nullptr || std::strcmp (asked, "1") != 0)
        return false;

    std::printf ("painted %lld %lld\n", monotonicNanoseconds(), residentKiB());
    // Output to a pipe is buffered; flushing delivers the line at once.
    std::fflush (stdout);
    return true;
}
} // namespace StartupProbe
