// A firmware catalogue body as a server might send it.

#include "upgrader/FirmwareServer.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::ValueTree firmwares ("firmwares");
    (void) zelvor::parseFirmwareList (juce::MemoryBlock (data, size), 147, firmwares);
    for (const auto& entry : firmwares)
        (void) zelvor::isSafeFirmwarePath (entry["fw"].toString());
    return 0;
}
