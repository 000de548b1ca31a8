// A stream in dump's format from anywhere, as "veltro-cli decode" reads it.

#include "cli/DecodeCommand.h"
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::ostringstream out;
    (void) runDecode (juce::MemoryBlock (data, size), false, out);
    (void) runDecode (juce::MemoryBlock (data, size), true, out);
    return 0;
}
