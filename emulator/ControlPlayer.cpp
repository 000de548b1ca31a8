/*
 * Turns a stored mapping transfer into the MIDI messages its controls would send, with fixed
 * sample values for velocity, controller value and bend. controlMessages walks the transfer's
 * records, and messagesOf translates one record by the type in its status byte. A record whose
 * type yields no message is left out, so no entry in the result has an empty message list.
 */
#include "ControlPlayer.h"
#include "base/MidiMessage.h"
#include "model/MappingSchema.h"

namespace
{
constexpr juce::uint8 middleC = 60;

using Midi::Kind;

// A record's byte 1 is the status byte: the type in the high nibble, the channel below.
std::vector<Wire::Bytes> messagesOf (const juce::uint8* record)
{
    const Midi::Message sent (record + 1, 1);
    const int channel = sent.channel(), value = record[2] & 0x7F;
    const auto kind = sent.kind();
    if (kind == Kind::noteOn)
        return { Midi::Message::make (Kind::noteOn, channel, value, 100),
                 Midi::Message::make (Kind::noteOff, channel, value, 0) };
    if (kind == Kind::controller)
        return { Midi::Message::make (Kind::controller, channel, value, 127) };
    if (kind == Kind::program)
        return { Midi::Message::make (Kind::program, channel, value) };
    // The low seven bits come first: 0x00, 0x60 is 0x60 * 128 = 12288, a bend above the centre of
    // 8192.
    if (kind == Kind::pitchBend)
        return { Midi::Message::make (Kind::pitchBend, channel, 0x00, 0x60) };
    return {};
}
} // namespace

std::vector<PlayedControl> controlMessages (const MappingStreamDecoder::Transfer& stored)
{
    std::vector<PlayedControl> played;

    const int keyboardChannel = (stored.keyboardHeader()[0] & 0x0F) + 1;
    played.push_back ({ ControlId::keyboard,
                        { Midi::Message::make (Kind::noteOn, keyboardChannel, middleC, 100),
                          Midi::Message::make (Kind::noteOff, keyboardChannel, middleC, 0) } });

    // The index is also the offset from sustainPedal, so these four control ids must stay
    // consecutive and in record order.
    for (int i = 0; i < stored.numPedalRecords; ++i)
        if (auto messages = messagesOf (stored.pedalRecord (i)); ! messages.empty())
            played.push_back ({ ControlId::sustainPedal + i, std::move (messages) });

    // The transfer counts modes from 1, userDefinedMode from 0.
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
