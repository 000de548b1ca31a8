// Any bytes as a program of the script language: every run ends, with a value or an error,
// quickly and within its memory limit. A run that takes long or holds much more memory than
// the limits count stops the fuzzer: some work or memory escaped the limits.

#include "script/Script.h"
#include "base/Utf8.h"
#include "FuzzBounds.h"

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
        FuzzBounds::Run run;
        (void) interpreter.run (std::string_view (text, size), [&out] (const juce::String& v) { out << v; });
        run.check ("FuzzScript", heapAllowed, secondsAllowed);

        // One step may pass the limit before the next looks: by a list about as long as the source.
        if (interpreter.peakMemoryBytes() > limits.memoryBytes + 128 * (long long) size + 64 * 1024)
            FuzzBounds::stopBecause ("FuzzScript", "the run held more than its memory limit",
                                     interpreter.peakMemoryBytes());
    }
    return 0;
}
