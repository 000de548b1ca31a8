#include "MappingMessages.h"

namespace MappingMessages
{
Bytes modeSelect (int productId, int modeIndex)
{
    Bytes message { 0xF0, 0x1D, 0x03, 0x01, 0x13, 0x00, 0x01, 0x7F, 0xF7 };
    message[3] = (juce::uint8) (productId >> 7);
    message[4] = (juce::uint8) (productId & 0x7F);
    message[6] = (juce::uint8) (modeIndex + 1);
    return message;
}

Bytes attention() { return { 0xEF, 0x7F, 0x7F }; }

Bytes end() { return { 0x9E, 0x7F, 0x7F }; }

Bytes nibbleByte (juce::uint8 byte) { return { 0x9F, (juce::uint8) (byte >> 4), (juce::uint8) (byte & 0x0F) }; }

std::array<juce::uint8, numDataBytes> dataStream (const DeviceImage& image)
{
    std::array<juce::uint8, numDataBytes> stream {};
    auto out = stream.begin();
    auto append = [&out] (const auto& bytes, size_t count) { out = std::copy_n (bytes.begin(), count, out); };

    append (image.keyboardHeader, 5);
    append (image.pedalRecords[0], 6); // the pedals carry their sixth byte
    append (image.pedalRecords[1], 6);
    append (image.pedalRecords[2], 5); // the wheels do not
    append (image.pedalRecords[3], 5);

    const auto& table = image.userDefinedTable();
    for (size_t record = 0; record < 25; ++record)
        append (table[record], 5);

    jassert (out == stream.end());
    return stream;
}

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
} // namespace MappingMessages
