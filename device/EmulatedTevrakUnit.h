#pragma once

#include "VirtualMidiPorts.h"
#include "MappingStreamDecoder.h"

// A Tevrak controller plugged into an in-process port set: it shows an output and an
// input port under its name, decodes everything sent to it as the controller would,
// and keeps each message with the time it arrived.
class EmulatedTevrakUnit final : private VirtualMidiPorts::Receiver
{
public:
    struct Received
    {
        MappingMessages::Bytes bytes;
        double timeMs = 0; // high-resolution millisecond counter
    };

    EmulatedTevrakUnit (VirtualMidiPorts& ports, const juce::String& portName);
    ~EmulatedTevrakUnit() override;

    juce::String getPortName() const { return portName; }
    juce::String getOutputIdentifier() const;
    bool isPluggedIn() const;

    void unplug();
    void plugIn();

    // Faults: unplug after this many received messages (0: never).
    void unplugAfterMessages (int count);

    std::vector<Received> getReceived() const;
    std::vector<MappingStreamDecoder::Transfer> getTransfers() const;
    juce::StringArray getViolations() const;
    void clearLog();

private:
    void messageReceived (const juce::MidiMessage& message) override;

    VirtualMidiPorts& ports;
    const juce::String portName;
    juce::String outputId, inputId;

    juce::CriticalSection lock;
    std::vector<Received> received;
    std::unique_ptr<MappingStreamDecoder> decoder;
    int unplugAfter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedTevrakUnit)
};

// Positions where more than two messages arrived in a row without a pause of at
// least minPauseMs between them.
juce::Array<int> findUnpacedRuns (const std::vector<EmulatedTevrakUnit::Received>& log, double minPauseMs);
