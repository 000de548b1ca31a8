// Two mapping files from anywhere compared by "veltro-cli diff A B", run in this process: the
// input is split at its first NUL byte into A and B (B empty without one). Each run ends with
// diff's codes, and a file compared with itself is the same.

#include "FuzzCommandLine.h"
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto* split = static_cast<const uint8_t*> (std::memchr (data, 0, size));
    const size_t sizeOfA = split != nullptr ? (size_t) (split - data) : size;
    const auto a = FuzzCommandLine::scratch().getChildFile ("a.veltro");
    const auto b = FuzzCommandLine::scratch().getChildFile ("b.veltro");
    if (! a.replaceWithData (data, sizeOfA)
        || ! b.replaceWithData (data + std::min (size, sizeOfA + 1), size - std::min (size, sizeOfA + 1)))
        return 0;

    const auto ran = FuzzCommandLine::run ({ "diff", a.getFullPathName(), b.getFullPathName() });
    if (ran.exitCode < 0 || ran.exitCode > 2 || (ran.exitCode == 2) == ran.err.empty())
        FuzzCommandLine::stop ("FuzzDiff", "diff ended otherwise than with 0, 1 or 2 and why", ran);
    const auto json = FuzzCommandLine::run ({ "diff", a.getFullPathName(), b.getFullPathName(), "--json" });
    if (json.exitCode != ran.exitCode)
        FuzzCommandLine::stop ("FuzzDiff", "diff --json ended with another code", json);
    const auto same = FuzzCommandLine::run ({ "diff", a.getFullPathName(), a.getFullPathName() });
    if (same.exitCode == 1)
        FuzzCommandLine::stop ("FuzzDiff", "a file differs from itself", same);
    return 0;
}
