// A unit's replies as the upgrader receives them: any bytes, any length.

#include "FuzzStreams.h"
#include "upgrader/FirmwarePackets.h"
#include "upgrader/PortFunctions.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    for (const auto& message : messagesOf (data, size))
        (void) zelvor::FirmwarePackets::decodeReply (message.data(), (int) message.size());

    // Port names can be any bytes too; they reach us as JUCE makes them from the system's
    // C strings, byte by byte.
    const std::string bytes (reinterpret_cast<const char*> (data), size);
    const juce::String name (bytes.c_str());
    const zelvor::UpgradeOptions options;
    (void) zelvor::isUpgradePort (name, options);
    (void) zelvor::portDisplayName (name);
    (void) zelvor::portNameFromDisplayName (name);
    (void) zelvor::digitBeforeFirstDot (name);
    return 0;
}
