#pragma once

#include "UpgradeOptions.h"
#include "UpgradeView.h"
#include "ports/MidiPorts.h"

namespace zelvor
{
// Reads a firmware file with a cap: an image the transfer would refuse is never read whole.
juce::Result readFirmwareImage (const juce::File& file, juce::MemoryBlock& contents);

// What the transfer tells the one who runs it, and asks it, on the message thread.
class TransferListener
{
public:
    virtual ~TransferListener() = default;

    virtual void transferPhaseChanged (UpgradeView::TransferPhase phase) = 0;

    // The bytes written so far, the last packet's padding included, of the image's size.
    virtual void transferBytesWritten (juce::int64 written, juce::int64 imageBytes) = 0;

    // Asked before the transfer and between two packets.
    virtual bool transferShouldStop() = 0;

    // The final reset is being sent and waited for.
    virtual void finalResetRunning (bool running) = 0;
};

// The upgrader's one link to a unit in upgrade mode: opens its upgrade ports, takes the
// unit's replies on the MIDI input thread, holds the firmware image and writes it.
class MidiInputHandler final : public juce::MidiInputCallback
{
public:
    // The listener and the options outlive the handler.
    MidiInputHandler (TransferListener& listener, const UpgradeOptions& options, int unitProductId);
    ~MidiInputHandler() override;

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

    void openDevices (const juce::String& portName);
    void closeDevices();
    bool isReady() const { return midiInput != nullptr && midiOutput != nullptr; }
    void clearReplies();

    // Reads the image once; fails for a file that is missing, unreadable, not a regular file
    // or larger than any image the transfer takes.
    juce::Result loadFirmware (const juce::File& file);

    // Takes an image already read (from a file or a download).
    void setImage (const juce::MemoryBlock& contents);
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

    TransferListener& listener;
    const UpgradeOptions& options;
    std::unique_ptr<MidiInputPort> midiInput;
    std::unique_ptr<MidiOutputPort> midiOutput;
    juce::HeapBlock<juce::uint8> image;
    juce::uint32 imageSize = 0;
    const int unitProductId;

    int pacingCounter = 0, pollCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputHandler)
};
} // namespace zelvor
