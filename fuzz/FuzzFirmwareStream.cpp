// Whatever reaches the emulated unit's firmware decoder in upgrade mode.

#include "FuzzStreams.h"
#include "emulator/FirmwareStreamDecoder.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FirmwareStreamDecoder decoder;
    FirmwareStreamDecoder::Packet packet;
    for (const auto& message : messagesOf (data, size))
        (void) decoder.feed (message, packet);
    return 0;
}
