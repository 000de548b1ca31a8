// The MIDI message type: what each byte string is. Status bytes, channels and data byte counts
// come from the MIDI 1.0 standard's table of channel voice messages (status nibble 8 note
// off, 9 note on, A poly pressure, B control change, C program change, D channel pressure, E
// pitch bend, the channel in the low nibble; F0 starts a system exclusive message); a pitch
// bend's value is its first data byte plus 128 times its second, 8192 the centre.
#include "base/MidiMessage.h"
#include <gtest/gtest.h>

namespace
{
using Midi::Kind;

struct Case
{
    Midi::Bytes bytes;
    Kind kind;
    const char* name;
    int channel, number, value;
    bool whole, loneStatus;
};

juce::String hex (const Midi::Bytes& bytes) { return juce::String::toHexString (bytes.data(), (int) bytes.size()); }
} // namespace

TEST (MidiMessage, readsEachKindItsChannelAndItsDataBytes)
{
    const Case cases[] = {
        { { 0x90, 64, 100 }, Kind::noteOn, "note-on", 1, 64, 100, true, false },
        // A note-on with velocity 0 ends the note, as a note-off does.
        { { 0x9F, 60, 0 }, Kind::noteOn, "note-off", 16, 60, 0, true, false },
        { { 0x85, 21, 40 }, Kind::noteOff, "note-off", 6, 21, 40, true, false },
        { { 0xB1, 64, 127 }, Kind::controller, "cc", 2, 64, 127, true, false },
        { { 0xC9, 5 }, Kind::program, "program", 10, 5, -1, true, false },
        // 0x00 + 0x40 * 128: the centre; 0x7F + 0x7F * 128: the top of the 14 bits.
        { { 0xE0, 0x00, 0x40 }, Kind::pitchBend, "pitch-bend", 1, -1, 8192, true, false },
        { { 0xEF, 0x7F, 0x7F }, Kind::pitchBend, "pitch-bend", 16, -1, 16383, true, false },
        { { 0xA3, 60, 9 }, Kind::polyPressure, "other", 4, -1, -1, true, false },
        { { 0xD2, 9 }, Kind::channelPressure, "other", 3, -1, -1, true, false },
        { { 0xF0, 0x1D, 0x03, 0xF7 }, Kind::sysex, "sysex", 0, -1, -1, false, false },
        { { 0xFE }, Kind::system, "other", 0, -1, -1, false, false },
        { { 0x40 }, Kind::notMidi, "other", 0, -1, -1, false, false },
        { {}, Kind::notMidi, "other", 0, -1, -1, false, false },
        // Cut short: a status byte alone, and a message missing its last byte, which is not 0.
        { { 0x90 }, Kind::noteOn, "note-on", 1, -1, -1, false, true },
        { { 0x90, 60 }, Kind::noteOn, "note-on", 1, 60, -1, false, false },
        { { 0xC0 }, Kind::program, "program", 1, -1, -1, false, true },
        { { 0xE0, 0x05 }, Kind::pitchBend, "pitch-bend", 1, -1, -1, false, false },
        // One byte too many is no whole message either.
        { { 0xC0, 5, 6 }, Kind::program, "program", 1, 5, -1, false, false },
    };
    for (const auto& c : cases)
    {
        const Midi::Message message (c.bytes);
        SCOPED_TRACE (hex (c.bytes));
        EXPECT_EQ (message.kind(), c.kind);
        EXPECT_EQ (message.name(), c.name);
        EXPECT_EQ (message.channel(), c.channel);
        EXPECT_EQ (message.number(), c.number);
        EXPECT_EQ (message.value(), c.value);
        EXPECT_EQ (message.isWhole(), c.whole);
        EXPECT_EQ (message.isLoneStatus(), c.loneStatus);
    }
}

TEST (MidiMessage, aMessageCutShortReadsItsMissingBytesAsZeroOnlyWhenAsked)
{
    // E0 05: the bend's low seven bits alone; 90 3C: a note without its velocity, which then ends.
    const auto bend = Midi::Message ({ 0xE0, 0x05 }).withMissingAsZero();
    EXPECT_TRUE (bend.isWhole());
    EXPECT_EQ (bend.value(), 5);
    const auto note = Midi::Message ({ 0x90, 0x3C }).withMissingAsZero();
    EXPECT_TRUE (note.endsNote());
    EXPECT_EQ (note.value(), 0);
    EXPECT_FALSE (Midi::Message ({ 0x90, 0x3C }).endsNote());
}

TEST (MidiMessage, makesWholeChannelMessagesThatReadBackAsMade)
{
    struct Made
    {
        Kind kind;
        int channel, data1, data2;
        Midi::Bytes bytes;
    };
    const Made cases[] = {
        { Kind::noteOn, 1, 60, 100, { 0x90, 60, 100 } },          { Kind::noteOff, 16, 60, 0, { 0x8F, 60, 0 } },
        { Kind::controller, 3, 64, 127, { 0xB2, 64, 127 } },      { Kind::program, 10, 5, 0, { 0xC9, 5 } },
        { Kind::pitchBend, 1, 0x00, 0x60, { 0xE0, 0x00, 0x60 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (hex (c.bytes));
        EXPECT_EQ (Midi::Message::make (c.kind, c.channel, c.data1, c.data2), c.bytes);
        const Midi::Message back (c.bytes);
        EXPECT_EQ (back.kind(), c.kind);
        EXPECT_EQ (back.channel(), c.channel);
        EXPECT_TRUE (back.isWhole());
    }
}
