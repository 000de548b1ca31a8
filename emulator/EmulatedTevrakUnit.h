#pragma once

#include "ports/VirtualMidiPorts.h"
#include "base/KeyboardModels.h"
#include "MappingStreamDecoder.h"
#include "FirmwareStreamDecoder.h"
#include "ControlPlayer.h"

// A Tevrak controller plugged into an in-process port set. In normal mode it shows an
// output and an input port under its name and decodes mapping transfers as the
// controller would. Asked into upgrade mode, it leaves those ports and shows up under
// its upgrade port, takes firmware packets, answers them from another thread as a real
// input port does, and goes back to normal mode on reset. It keeps every message with
// the time it arrived, and every departure from either protocol.
class EmulatedTevrakUnit final : private VirtualMidiPorts::Receiver
{
public:
    struct Received
    {
        Wire::Bytes bytes;
        double timeMs = 0; // high-resolution millisecond counter
    };

    enum class Mode
    {
        normal,
        upgrade
    };

    // Faults the unit can be told to show in upgrade mode. Packet numbers count data packets from 0.
    struct Faults
    {
        bool ignoresEnterMessage = false;
        int enterDelayMs = 200; // until the upgrade port shows up
        bool noConnectReply = false;
        bool noEraseReply = false;
        int dropWriteReplyAt = -1;     // that packet's reply is lost, once
        int negativeWriteReplyAt = -1; // that packet is answered with a refusal
        bool negativeResetReply = false;
        bool noResetReply = false;
        int replyDelayMs = 0;        // slow replies
        bool replyAtOnce = false;    // answer on the sender's thread, before its send returns
        int vanishAfterPackets = -1; // the upgrade port disappears after that many data packets
        int corruptPacketAt = -1;    // that data packet arrives with a wrong checksum, once

        // Called on the sender's thread when a whole packet has arrived (its command, and
        // for a data packet its index), and when the enter request has (command 0).
        std::function<void (juce::uint8 command, int dataPacket)> onArrival;
    };

    EmulatedTevrakUnit (VirtualMidiPorts& ports, const juce::String& portName,
                        int productId = defaultKeyboardModel.productId,
                        const juce::String& upgradePortName = "Zelvor firmware upgrade");
    ~EmulatedTevrakUnit() override;

    juce::String getPortName() const { return portName; }
    juce::String getUpgradePortName() const { return upgradePortName; }
    juce::String getOutputIdentifier() const;
    Mode getMode() const;

    void unplug();
    void plugIn();

    // Shows up under the upgrade port at once, as if it had been asked earlier.
    void switchToUpgradeMode() { switchPorts (Mode::upgrade); }

    // Unplug after this many received messages (0: never).
    void unplugAfterMessages (int count);
    void setFaults (const Faults& faults);

    // A unit without faults that answers every command at once: the transfer's own pauses
    // are then all it takes (dumps, benchmarks, rehearsals).
    void answerAtOnce()
    {
        Faults atOnce;
        atOnce.replyAtOnce = true;
        setFaults (atOnce);
    }

    std::vector<Received> getReceived() const;
    std::vector<MappingStreamDecoder::Transfer> getTransfers() const;
    juce::StringArray getViolations() const;
    void clearLog();

    // A player moves every control the stored mapping gives a message (see ControlPlayer),
    // one after another: the unit sends each message on its input port. What was sent, in
    // order; nothing before a mapping has been taken.
    std::vector<PlayedControl> playControls();

    // What upgrade mode has written: the data packets' bytes, in order, since the last erase.
    std::vector<juce::uint8> getFirmwareImage() const;
    int getDataPacketsAccepted() const;
    int getResets() const;
    int getEraseCode() const; // -1 before an erase

private:
    class ReplyThread;

    void messageReceived (const juce::MidiMessage& message) override;
    void normalModeMessage (const Wire::Bytes& bytes);
    void upgradeModeMessage (const Wire::Bytes& bytes);
    void packetReceived (const FirmwareStreamDecoder::Packet& packet);
    void reply (juce::uint8 command, bool negative);
    void switchPorts (Mode newMode);
    void plugInLocked();
    void unplugLocked();

    VirtualMidiPorts& ports;
    const juce::String portName, upgradePortName;
    const int productId;

    juce::CriticalSection& lock; // the port set's
    juce::String outputId, inputId;
    Mode mode = Mode::normal;
    bool attentionPending = false;
    std::vector<Received> received;
    std::unique_ptr<MappingStreamDecoder> mappingDecoder;
    std::unique_ptr<FirmwareStreamDecoder> firmwareDecoder;
    juce::StringArray unitViolations;
    Faults faults;
    int unplugAfter = 0;
    std::vector<juce::uint8> firmwareImage;
    int dataPackets = 0, expectedSequence = 0, resets = 0, eraseCode = -1;

    std::unique_ptr<ReplyThread> replyThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedTevrakUnit)
};

// Positions where more than two messages arrived in a row without a pause of at
// least minPauseMs between them.
juce::Array<int> findUnpacedRuns (const std::vector<EmulatedTevrakUnit::Received>& log, double minPauseMs);
