// A recording handed to --emulate FILE: parsed, its first ports shown, and a message sent to
// the first output as a program would.

#include "emulator/ReplayedUnit.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto file = juce::File::createTempFile ("fuzz.jsonl");
    if (! file.replaceWithData (data, size))
        return 0;
    VirtualMidiPorts ports;
    auto loaded = juce::Result::ok();
    ReplayedUnit unit (ports, file, true, loaded);
    if (loaded.wasOk())
    {
        if (auto output = ports.openOutputNamed (ports.getOutputNames()[0]))
            output->sendMessageNow (juce::MidiMessage (0x90, 60, 100));
        (void) unit.finish();
    }
    return 0;
}
