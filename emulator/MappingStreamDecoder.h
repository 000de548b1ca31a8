#pragma once

#include "model/DeviceImage.h"
#include "ports/Wire.h"

// Decodes a mapping transfer the way the controller reads it, message by message,
// and records every departure from the protocol.
class MappingStreamDecoder final
{
public:
    struct Transfer
    {
        int productId = 0;
        int modeNumber = 0; // 1..11
        std::array<juce::uint8, numStreamBytes> data {};

        // Where the data holds each part, as the controller reads it: the keyboard header,
        // the two pedals (six bytes each), the two wheels (five), then the User Defined
        // records of five bytes.
        static constexpr int numPedalRecords = 4, numUserRecords = 25;
        const juce::uint8* keyboardHeader() const { return data.data(); }
        const juce::uint8* pedalRecord (int index) const
        {
            constexpr int starts[numPedalRecords] = { 5, 11, 17, 22 };
            return data.data() + starts[index];
        }
        const juce::uint8* userRecord (int index) const { return data.data() + 27 + 5 * index; }
    };

    MappingStreamDecoder() = default;

    void feed (const Wire::Bytes& message);

    const std::vector<Transfer>& getTransfers() const { return transfers; }
    const juce::StringArray& getViolations() const { return violations; }
    bool isIdle() const { return state == State::waitingForModeSelect; }

private:
    enum class State
    {
        waitingForModeSelect,
        waitingForAttention,
        receivingData,
        waitingForEnd
    };

    State state = State::waitingForModeSelect;
    Transfer pending;
    bool pendingClean = false; // no violation since its mode select
    int dataCount = 0;
    int messageIndex = 0;
    std::vector<Transfer> transfers;
    juce::StringArray violations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappingStreamDecoder)
};
