// A settings file as it might be found in the user's folder: the session the program puts
// back at start.

#include "model/Session.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    Session::State state;
    (void) Session::parse (juce::MemoryBlock (data, size), state);
    return 0;
}
