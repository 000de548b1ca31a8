/*
 * Declares the MidiPortSystem that MidiPortSystem::current falls back to when no other is
 * installed.
 */
#pragma once

#include "MidiPorts.h"

// The operating system's MIDI ports, through JUCE.
class JuceMidiPorts final : public MidiPortSystem
{
public:
    JuceMidiPorts() = default;

    juce::Array<juce::MidiDeviceInfo> getOutputDevices() override;
    juce::Array<juce::MidiDeviceInfo> getInputDevices() override;
    bool isAvailable() override;
    // Takes a device's identifier, not its name, and returns null if it cannot be opened; the
    // caller owns the port.
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override;
    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier,
                                              juce::MidiInputCallback* callback) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceMidiPorts)
};
