// Whatever reaches the emulated controller's mapping decoder.

#include "FuzzStreams.h"
#include "emulator/MappingStreamDecoder.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    MappingStreamDecoder decoder;
    for (const auto& message : messagesOf (data, size))
        decoder.feed (message);
    return 0;
}
