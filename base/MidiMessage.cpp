/*
 * Reads a message's bytes into a kind, a table row and up to two data bytes, and builds channel
 * messages from the same table. The row found by rowOf decides the length, the name and which
 * bytes count as number or value; without a row the accessors give the caller's fallback.
 */
#include "MidiMessage.h"

namespace Midi
{
namespace
{
// Status nibbles and data byte counts from the MIDI 1.0 standard's channel messages; the
// names are the program's own. The monitor names only the kinds a control can send.
constexpr KindRow rows[] = {
    { 0x80, Kind::noteOff, 2, true, "note-off", "note off", nullptr, 9, "  velocity " },
    { 0x90, Kind::noteOn, 2, true, "note-on", "note on", "note", 9, "  velocity " },
    // Its first byte is a note, but no control sends it and no line names it.
    { 0xA0, Kind::polyPressure, 2, false, "other", nullptr, nullptr, 0, nullptr },
    { 0xB0, Kind::controller, 2, true, "cc", "cc", "cc", 11, "  value " },
    { 0xC0, Kind::program, 1, true, "program", "program", "program", 0, nullptr },
    { 0xD0, Kind::channelPressure, 1, false, "other", nullptr, nullptr, 0, nullptr },
    { 0xE0, Kind::pitchBend, 2, false, "pitch-bend", "pitch bend", "pitch bend", 0, " " },
};
} // namespace

const KindRow* rowOf (int statusByte)
{
    // The low nibble is the channel, so 0x93 matches the 0x90 row. The range check keeps out an
    // int beyond a byte, such as 0x190, which the mask alone would accept.
    for (const auto& row : rows)
        if (row.statusNibble == (statusByte & 0xF0) && statusByte >= 0x80 && statusByte < 0xF0)
            return &row;
    return nullptr;
}

Message::Message (const juce::uint8* bytes, size_t size) : numBytes (size)
{
    if (size == 0)
        return;
    statusByte = bytes[0];
    // -1 marks a byte that never came, which differs from a data byte of 0.
    data1 = size > 1 ? bytes[1] : -1;
    data2 = size > 2 ? bytes[2] : -1;
    kindRow = rowOf (statusByte);
    messageKind = kindRow != nullptr   ? kindRow->kind
                  : statusByte == 0xF0 ? Kind::sysex
                  : statusByte > 0xF0  ? Kind::system
                                       : Kind::notMidi;
}

int statusOf (Kind kind, int channel)
{
    // Channel 10 is nibble 9, so a note-on there gives 0x99. A channel outside 1 to 16 wraps: 17
    // gives channel 1.
    for (const auto& row : rows)
        if (row.kind == kind)
            return row.statusNibble | ((channel - 1) & 0x0F);
    jassertfalse; // only channel messages have one
    return 0;
}

Bytes Message::make (Kind kind, int channel, int firstData, int secondData)
{
    Bytes bytes { (juce::uint8) statusOf (kind, channel), (juce::uint8) (firstData & 0x7F) };
    // A program change stays at two bytes, and secondData is dropped.
    if (const auto* row = rowOf (bytes[0]); row != nullptr && row->dataBytes > 1)
        bytes.push_back ((juce::uint8) (secondData & 0x7F));
    return bytes;
}

Message Message::withMissingAsZero() const
{
    auto copy = *this;
    if (kindRow != nullptr && numBytes < wholeSize())
    {
        // A lone 0x90 becomes 0x90 0 0, which endsNote then takes for a note-off because its
        // velocity is 0.
        copy.data1 = data (1, 0);
        copy.data2 = kindRow->dataBytes > 1 ? data (2, 0) : -1;
        copy.numBytes = wholeSize();
    }
    return copy;
}

int Message::data (int index, int missing) const noexcept
{
    const int byte = index == 1 ? data1 : index == 2 ? data2 : -1;
    return byte >= 0 ? byte : missing;
}

int Message::number (int missing) const noexcept
{
    return kindRow != nullptr && kindRow->numbered ? data (1, missing) : missing;
}

int Message::value (int missing) const noexcept
{
    if (kindRow == nullptr || kindRow->valueWord == nullptr)
        return missing;
    // pitchBend reads a missing byte as 0, so the length is checked first. Bytes 0x00 0x40 give 64
    // << 7 = 8192.
    if (messageKind == Kind::pitchBend)
        return numBytes >= wholeSize() ? pitchBend() : missing;
    return data (2, missing);
}

juce::String Message::name() const
{
    if (kindRow != nullptr)
        return isNote() ? (endsNote() ? "note-off" : "note-on") : kindRow->name;
    return messageKind == Kind::sysex ? "sysex" : "other";
}
} // namespace Midi
