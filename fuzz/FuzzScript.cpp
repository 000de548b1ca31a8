// Any bytes as a program of the script language: every run ends, with a value or an error,
// quickly and within its memory limit. A run that takes long or holds much more memory than
// the limits count stops the fuzzer: some work or memory escaped the limits.

#include "script/Script.h"
#include "base/Utf8.h"
#include <chrono>
#include <cstdlib>
#include <sanitizer/allocator_interface.h>

namespace
{
// The heap the run really holds, from the sanitizer's allocator (single-threaded).
bool watching = false;
long long heldBytes = 0, peakHeldBytes = 0;

void onAllocate (const volatile void*, size_t size)
{
    if (! watching)
        return;
    heldBytes += (long long) size;
    peakHeldBytes = std::max (peakHeldBytes, heldBytes);
}

void onFree (const volatile void* pointer)
{
    if (watching && pointer != nullptr && __sanitizer_get_ownership (const_cast<const void*> (pointer)))
        heldBytes -= (long long) __sanitizer_get_allocated_size (const_cast<const void*> (pointer));
}

const bool hooked = __sanitizer_install_malloc_and_free_hooks (onAllocate, onFree) != 0;

void stopBecause (const char* why, long long measured)
{
    std::fprintf (stderr, "FuzzScript: %s (%lld)\n", why, measured);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto* text = reinterpret_cast<const char*> (data);
    if (! isValidUtf8 (text, size))
        return 0;
    Script::Limits limits;
    limits.steps = 20000; // enough for loops and recursion, few enough for many runs a second
    limits.memoryBytes = 2 * 1024 * 1024;
    limits.outputBytes = 64 * 1024;
    // Beyond what the limits count: the source's own expressions and names, the printed text.
    const long long heapAllowed = 2 * limits.memoryBytes + 256 * (long long) size + 4 * limits.outputBytes;
    constexpr double secondsAllowed = 2.0; // a bounded run takes milliseconds, even sanitized

    juce::String out;
    {
        Script::Interpreter interpreter (limits);
        interpreter.onOutput = [&out] (const juce::String& t) { out << t; };
        heldBytes = peakHeldBytes = 0;
        watching = hooked;
        const auto start = std::chrono::steady_clock::now();
        (void) interpreter.run (std::string_view (text, size), [&out] (const juce::String& v) { out << v; });
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        watching = false;

        // One step may pass the limit before the next looks: by a list about as long as the source.
        if (interpreter.peakMemoryBytes() > limits.memoryBytes + 128 * (long long) size + 64 * 1024)
            stopBecause ("the run held more than its memory limit", interpreter.peakMemoryBytes());
        if (peakHeldBytes > heapAllowed)
            stopBecause ("the run's heap grew past what its limits allow", peakHeldBytes);
        if (took.count() > secondsAllowed)
            stopBecause ("the run took longer than its steps allow (ms)", (long long) (took.count() * 1000));
    }
    return 0;
}
