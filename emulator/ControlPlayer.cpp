/*
 * Turns a stored mapping into the messages its controls would send. controlMessages puts the
 * keyboard first, then the four pedal and wheel records and, in User Defined mode, the user
 * records. Each record goes through messagesOf, whose empty result keeps that control out of the
 * list.
 */
#include "ControlPlayer.h"
#include "model/MappingSchema.h"

namespace
{
constexpr juce::uint8 middleC = 60;

// A record's byte 1 is the status byte: the type in the high nibble, the channel below.
std::vector<Wire::Bytes> messagesOf (const juce::uint8* record)
{
    const auto status = record[1];
    // Masked to seven bits, the range of a MIDI data byte: a stored 0xC5 goes out as 0x45.
    const auto value = (juce::uint8) (record[2] & 0x7F);
    switch (status & 0xF0)
    {
        case 0x90: return { { status, value, 100 }, { (juce::uint8) (0x80 | (status & 0x0F)), value, 0 } };
        case 0xB0: return { { status, value, 127 } };
        case 0xC0: return { { status, value } };
        // Pitch bend sends its low seven bits first: 0x60 * 128 + 0 = 12288, well above the centre
        // of 8192.
        case 0xE0: return { { status, 0x00, 0x60 } };
        default: return {};
    }
}
} // namespace

std::vector<PlayedControl> controlMessages (const MappingStreamDecoder::Transfer& stored)
{
    std::vector<PlayedControl> played;

    const auto keyboardChannel = (juce::uint8) (stored.keyboardHeader()[0] & 0x0F);
    played.push_back ({ ControlId::keyboard,
                        { { (juce::uint8) (0x90 | keyboardChannel), middleC, 100 },
                          { (juce::uint8) (0x80 | keyboardChannel), middleC, 0 } } });

    for (int i = 0; i < stored.numPedalRecords; ++i)
        if (auto messages = messagesOf (stored.pedalRecord (i)); ! messages.empty())
            played.push_back ({ ControlId::sustainPedal + i, std::move (messages) });

    if (stored.modeNumber - 1 != userDefinedMode)
        return played;
    for (int record = 0; record < stored.numUserRecords; ++record)
    {
        // Records 0..20 and 22..24 are controls 1..21 and 23..25; record 21 (control 22) is none.
        const int controlId = record + 1;
        if (controlId == 22)
            continue;
        if (auto messages = messagesOf (stored.userRecord (record)); ! messages.empty())
            played.push_back ({ controlId, std::move (messages) });
    }
    return played;
}
