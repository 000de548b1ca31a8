/*
 * Wraps JUCE's MIDI devices in the program's own port types. JuceMidiPorts lists and opens
 * devices, and each one opened is handed to a JuceOutput or JuceInput that owns it and passes
 * calls on. An input delivers messages to its callback only between start and stop.
 */
#include "JuceMidiPorts.h"
#include "platform/Process.h"

namespace
{
class JuceOutput final : public MidiOutputPort
{
public:
    explicit JuceOutput (std::unique_ptr<juce::MidiOutput> o) : output (std::move (o)) {}
    juce::String getName() const override { return output->getName(); }
    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class JuceInput final : public MidiInputPort
{
public:
    explicit JuceInput (std::unique_ptr<juce::MidiInput> i) : input (std::move (i)) {}
    // Stops the callbacks before the device is let go; stopping an input already stopped does no
    // harm.
    ~JuceInput() override { input->stop(); }
    juce::String getName() const override { return input->getName(); }
    void start() override { input->start(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};
} // namespace

juce::Array<juce::MidiDeviceInfo> JuceMidiPorts::getOutputDevices() { return juce::MidiOutput::getAvailableDevices(); }

juce::Array<juce::MidiDeviceInfo> JuceMidiPorts::getInputDevices() { return juce::MidiInput::getAvailableDevices(); }

bool JuceMidiPorts::isAvailable() { return Platform::midiServiceAvailable(); }

std::unique_ptr<MidiOutputPort> JuceMidiPorts::openOutput (const juce::String& identifier)
{
    // Null means the device could not be opened, so a JuceOutput always holds a real one.
    if (auto output = juce::MidiOutput::openDevice (identifier))
        return std::make_unique<JuceOutput> (std::move (output));
    return {};
}

std::unique_ptr<MidiInputPort> JuceMidiPorts::openInput (const juce::String& identifier,
                                                         juce::MidiInputCallback* callback)
{
    // The callback is only passed along, not owned: it must outlive the port.
    if (auto input = juce::MidiInput::openDevice (identifier, callback))
        return std::make_unique<JuceInput> (std::move (input));
    return {};
}
