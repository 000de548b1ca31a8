#pragma once

#include "MidiPorts.h"
#include <map>

// An in-process set of MIDI ports. Emulated devices plug ports in under any name,
// receive what is sent to their outputs and answer through their inputs. A port can
// be made to refuse opening, and can vanish while it is open.
class VirtualMidiPorts final : public MidiPortSystem
{
public:
    // Whatever sits behind an output port; called on the sender's thread.
    class Receiver
    {
    public:
        virtual ~Receiver() = default;
        virtual void messageReceived (const juce::MidiMessage& message) = 0;
    };

    VirtualMidiPorts() = default;
    ~VirtualMidiPorts() override = default;

    // Each returns the new port's identifier.
    juce::String addOutput (const juce::String& name, Receiver* receiver);
    juce::String addInput (const juce::String& name);

    // Open handles stay valid; sending to a removed port goes nowhere.
    void removePort (const juce::String& identifier);
    // Many at once, in one pass over the ports.
    void removePorts (const juce::StringArray& identifiers);
    void setOpenFails (const juce::String& identifier, bool shouldFail);

    // Held while a receiver handles a message; devices that plug and unplug ports from
    // threads of their own take it too, so that there is one lock order.
    juce::CriticalSection& getLock() noexcept { return lock; }

    // Stands for a machine without a MIDI system: isAvailable says so (the ports plugged in
    // stay listed, so that a test can tell the two facts apart).
    void setAvailable (bool available) { systemAvailable = available; }
    bool isAvailable() override { return systemAvailable; }

    // Delivers to every started handle of that input port; false when none took it.
    bool sendFromInput (const juce::String& identifier, const juce::MidiMessage& message);
    // Whether a started handle listens to that input port.
    bool isListenedTo (const juce::String& identifier) const;

    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override;
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                              juce::MidiInputCallback* callback) override;

private:
    class Output;
    class Input;

    struct Port
    {
        juce::String name;
        bool isOutput = true;
        Receiver* receiver = nullptr;
        bool openFails = false;
    };

    void deliverToOutput (const juce::String& identifier, const juce::MidiMessage& message);
    void inputClosed (Input* handle);
    juce::Array<juce::MidiDeviceInfo> devices (bool outputs) const;

    juce::CriticalSection lock;
    std::vector<std::pair<juce::String, Port>> ports; // in the order they were plugged in
    juce::Array<Input*> openInputs;
    int nextIdentifier = 1;
    std::atomic<bool> systemAvailable { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualMidiPorts)
};
