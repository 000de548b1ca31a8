#pragma once

#include "FirmwareUpgradeComponent.h"
#include "ports/MidiPorts.h"

namespace zelvor
{
// The upgrader's one link to a unit in upgrade mode: opens its upgrade ports, takes the
// unit's replies on the MIDI input thread, holds the firmware image and writes it.
class FirmwareUpgradeComponent::MidiInputHandler final : public juce::MidiInputCallback
{
public:
    explicit MidiInputHandler (FirmwareUpgradeComponent& owner);
    ~MidiInputHandler() override;

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

    void openDevices (const juce::String& portName);
    void closeDevices();
    bool isReady() const { return midiInput != nullptr && midiOutput != nullptr; }
    void clearReplies();

    void loadFirmware (const juce::File& file);
    juce::uint32 getImageSize() const noexcept { return imageSize; }
    int getUnitProductId() const noexcept { return unitProductId; }

    // Connect, erase, write and reset, on the message thread; the ports stay open.
    juce::Result upgradeFirmware();

    // The reply flags, set by the MIDI input thread.
    std::atomic<bool> resetAcknowledged { false }, writeAcknowledged { false }, eraseAcknowledged { false },
        connectAcknowledged { false }, negativeReply { false };

private:
    void sendPaced (const std::vector<juce::uint8>& message);
    void sendPacketBytes (const std::vector<juce::uint8>& packet);
    void sendCommand (std::vector<juce::uint8> packet);
    bool waitWindow (std::atomic<bool>& flag, bool alsoEndOnNegative = false);

    FirmwareUpgradeComponent& owner;
    std::unique_ptr<MidiInputPort> midiInput;
    std::unique_ptr<MidiOutputPort> midiOutput;
    juce::File imageFile;
    juce::HeapBlock<juce::uint8> image;
    juce::uint32 imageSize = 0;
    const int unitProductId;

    int pacingCounter = 0, pollCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputHandler)
};
} // namespace zelvor
