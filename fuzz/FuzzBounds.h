#pragma once

// What a run of one input costs: the heap it really holds at its peak, from the sanitizer's
// allocator, and its time. A harness stops the fuzzer when either passes what the limits of
// the code under test allow: some work or memory escaped them. Single-threaded.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sanitizer/allocator_interface.h>

namespace FuzzBounds
{
inline bool watching = false;
inline long long heldBytes = 0, peakHeldBytes = 0;

inline void onAllocate (const volatile void*, size_t size)
{
    if (! watching)
        return;
    heldBytes += (long long) size;
    peakHeldBytes = std::max (peakHeldBytes, heldBytes);
}

inline void onFree (const volatile void* pointer)
{
    if (watching && pointer != nullptr && __sanitizer_get_ownership (const_cast<const void*> (pointer)))
        heldBytes -= (long long) __sanitizer_get_allocated_size (const_cast<const void*> (pointer));
}

inline const bool hooked = __sanitizer_install_malloc_and_free_hooks (onAllocate, onFree) != 0;

[[noreturn]] inline void stopBecause (const char* harness, const char* why, long long measured)
{
    std::fprintf (stderr, "%s: %s (%lld)\n", harness, why, measured);
    std::abort();
}

// Watches one run from its construction to check().
class Run final
{
public:
    Run()
    {
        heldBytes = peakHeldBytes = 0;
        watching = hooked;
    }
    ~Run() { watching = false; }

    // Stops the fuzzer when the run held more than heapAllowed bytes or took over secondsAllowed.
    void check (const char* harness, long long heapAllowed, double secondsAllowed)
    {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        watching = false;
        if (peakHeldBytes > heapAllowed)
            stopBecause (harness, "the run's heap grew past what its limits allow", peakHeldBytes);
        if (took.count() > secondsAllowed)
            stopBecause (harness, "the run took longer than its limits allow (ms)", (long long) (took.count() * 1000));
    }

private:
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
} // namespace FuzzBounds
