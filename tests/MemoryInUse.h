#pragma once

// The memory a process holds, for the tests that show a flood leaves it flat.

#include <juce_core/juce_core.h>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer's own count (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();

// AddressSanitizer keeps freed memory aside for a while and ThreadSanitizer keeps a shadow of
// what was touched, so resident memory grows with every allocation; the bytes still allocated
// are what a leak or a growing queue would show.
inline juce::int64 memoryInUse() { return (juce::int64) __sanitizer_get_current_allocated_bytes(); }
#else
// Resident memory of this process, from the kernel's count of pages.
inline juce::int64 memoryInUse()
{
    std::ifstream statm ("/proc/self/statm");
    juce::int64 pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}
#endif
