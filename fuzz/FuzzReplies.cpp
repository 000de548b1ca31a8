// A unit's replies as the upgrader receives them: any bytes, any length.

#include "FuzzStreams.h"
#include "upgrader/FirmwarePackets.h"
#include "upgrader/PortFunctions.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    for (const auto& message : messagesOf (data, size))
        (void) zelvor::FirmwarePackets::decodeReply (message.data(), (int) message.size());

    // Port names can be any bytes too.
    const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    (void) zelvor::isUpgradePort (name);
    (void) zelvor::portDisplayName (name);
    (void) zelvor::portNameFromDisplayName (name);
    (void) zelvor::digitBeforeFirstDot (name);
    return 0;
}
