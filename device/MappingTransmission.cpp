/*
 * Sends a device image to a controller as a paced run of MIDI messages and gives the engine a
 * sender that does so. The transfer refuses unusable ports first, then sends the mode select and
 * attention pair, the image bytes, and a closing attention and end. Failures come back as a Result
 * with text for the user, and no state is kept between sends.
 */
#include "MappingTransmission.h"
#include "model/Corvex.h"
#include "base/KeyboardModels.h"
#include "base/PrintableText.h"

namespace MappingTransmission
{
juce::Result send (MidiPortSystem& ports, const juce::String& portName, int productId, int modeIndex,
                   const DeviceImage& image)
{
    using namespace MappingMessages;

    if (portName.isEmpty())
        return juce::Result::fail ("No device selected");

    // A unit waiting in upgrade mode takes only firmware: a mapping sent there is lost.
    if (portName.containsIgnoreCase (upgradePortWord))
        return juce::Result::fail (printableText (portName)
                                   + ": the unit is in firmware upgrade mode and takes no mapping: finish its "
                                     "firmware upgrade first");

    // Tells a port that is missing from one that is listed but cannot be opened, since both give a
    // null output.
    bool listed = false;
    auto output = ports.openOutputNamed (portName, &listed);
    if (! listed)
        return juce::Result::fail (printableText (portName) + ": device does not exist");
    if (output == nullptr)
        return juce::Result::fail (printableText (portName) + ": could not open device");

    // The opening pair is not counted. The 152 data bytes plus the closing two make 154 paced
    // messages, so 77 pauses of 1 ms.
    int pacingCounter = 0;
    auto sendPaced = [&] (const Bytes& bytes) {
        output->sendMessageNow (toMidi (bytes));
        if (++pacingCounter == messagesPerPause)
        {
            juce::Thread::sleep (pacingPauseMs);
            pacingCounter = 0;
        }
    };

    output->sendMessageNow (toMidi (modeSelect (productId, modeIndex)));
    output->sendMessageNow (toMidi (attention()));
    juce::Thread::sleep (openingPauseMs);

    for (auto byte : dataStream (image))
        sendPaced (nibbleByte (byte));

    sendPaced (attention());
    sendPaced (end());

    // A controller unplugged during the transfer got only part of the mapping.
    const bool stillConnected = ports.isOutputListed (portName);
    output.reset();

    if (! stillConnected)
        return juce::Result::fail (printableText (portName) + ": device disconnected during transfer");

    return juce::Result::ok();
}

void installInEngine (Corvex& engine, MidiPortSystem& ports)
{
    // Holds the port set by reference, so it must outlive the engine's use of this sender.
    engine.setSender ([&ports] (const juce::String& portName, int productId, int modeIndex, const DeviceImage& image) {
        return send (ports, portName, productId, modeIndex, image);
    });
}

void installInEngine (Corvex& engine)
{
    engine.setSender ([] (const juce::String& portName, int productId, int modeIndex, const DeviceImage& image) {
        return send (MidiPortSystem::current(), portName, productId, modeIndex, image);
    });
}
} // namespace MappingTransmission
