#include "MappingTransmission.h"
#include "model/Corvex.h"

namespace MappingTransmission
{
namespace
{
bool isListed (MidiPortSystem& ports, const juce::String& portName, juce::String* identifier = nullptr)
{
    // Exact, case-sensitive, first match.
    for (const auto& device : ports.getOutputDevices())
    {
        if (device.name == portName)
        {
            if (identifier != nullptr)
                *identifier = device.identifier;
            return true;
        }
    }
    return false;
}
} // namespace

juce::Result send (MidiPortSystem& ports, const juce::String& portName, int productId, int modeIndex,
                   const DeviceImage& image)
{
    using namespace MappingMessages;

    if (portName.isEmpty())
        return juce::Result::fail ("No device selected");

    juce::String identifier;
    if (! isListed (ports, portName, &identifier))
        return juce::Result::fail (portName + ": device does not exist");

    auto output = ports.openOutput (identifier);
    if (output == nullptr)
        return juce::Result::fail (portName + ": could not open device");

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
    const bool stillConnected = isListed (ports, portName);
    output.reset();

    if (! stillConnected)
        return juce::Result::fail (portName + ": device disconnected during transfer");

    return juce::Result::ok();
}
} // namespace MappingTransmission

juce::Result Corvex::sendMapping()
{
    return MappingTransmission::send (MidiPortSystem::current(), getDeviceName(), getProductId(),
                                      getCurrentMap().getModeIndex(), DeviceImage::get());
}
