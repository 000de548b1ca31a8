/*
 * Builds the raw bytes of two message shapes and converts between byte vectors, JUCE messages and
 * readable hex.
 */
#include "Wire.h"

namespace Wire
{
Bytes attention() { return { 0xEF, 0x7F, 0x7F }; }

// 0xA5 becomes 9F 0A 05; splitting it keeps each data byte within MIDI's seven bits.
Bytes nibbleByte (juce::uint8 byte) { return { 0x9F, (juce::uint8) (byte >> 4), (juce::uint8) (byte & 0x0F) }; }

juce::MidiMessage toMidi (const Bytes& bytes) { return juce::MidiMessage (bytes.data(), (int) bytes.size(), 0.0); }

Bytes fromMidi (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    return Bytes (data, data + message.getRawDataSize());
}

juce::String toHex (const Bytes& bytes)
{
    juce::StringArray parts;
    for (auto b : bytes)
        parts.add (juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase());
    return parts.joinIntoString (" ");
}
} // namespace Wire
