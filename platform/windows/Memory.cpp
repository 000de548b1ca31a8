/*
 * Reports the process's current and peak working set in KiB, both from one query of the system's
 * byte counters.
 */
#include "platform/Memory.h"
#include <windows.h>
#include <psapi.h>

namespace Platform
{
namespace
{
PROCESS_MEMORY_COUNTERS memoryCounters()
{
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof (counters);
    // A failed query gives zeros, so both callers then report 0.
    if (! GetProcessMemoryInfo (GetCurrentProcess(), &counters, sizeof (counters)))
        counters = {};
    return counters;
}
} // namespace

long long residentKiB() { return (long long) (memoryCounters().WorkingSetSize / 1024); }

long long peakResidentKiB() { return (long long) (memoryCounters().PeakWorkingSetSize / 1024); }
} // namespace Platform
