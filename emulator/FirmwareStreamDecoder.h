#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// Reads the firmware upgrade protocol the way a unit in upgrade mode does: nibble bytes
// gathered into command packets (each after an attention message) and data packets
// (never after one), each checked for its framing and checksum.
class FirmwareStreamDecoder final
{
public:
    using Bytes = std::vector<juce::uint8>;

    struct Packet
    {
        juce::uint8 command = 0;
        juce::uint8 parameter = 0; // erase code, or the sequence number of a data packet
        Bytes data;                // the 512 bytes of a data packet
        bool checksumOk = true;
    };

    FirmwareStreamDecoder() = default;

    // Returns true when the message completed a packet, which is then in `packet`.
    bool feed (const Bytes& message, Packet& packet);

    const juce::StringArray& getViolations() const { return violations; }

private:
    void violation (const juce::String& text);
    void resetPacket();

    Bytes buffer;
    bool attentionSeen = false;
    int expectedSize = 0;
    juce::StringArray violations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareStreamDecoder)
};
