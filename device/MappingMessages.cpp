/*
 * Builds the byte messages of a transfer and lays the image out as one flat stream.
 */
#include "MappingMessages.h"

namespace MappingMessages
{
Bytes modeSelect (int productId, int modeIndex)
{
    Bytes message { 0xF0, 0x1D, 0x03, 0x01, 0x13, 0x00, 0x01, 0x7F, 0xF7 };
    // The product id travels as two 7-bit halves: 300 gives 2 and 44. Both stay below 0x80 up to
    // 16383.
    message[3] = (juce::uint8) (productId >> 7);
    message[4] = (juce::uint8) (productId & 0x7F);
    // Modes count from 0 here and from 1 in the message.
    message[6] = (juce::uint8) (modeIndex + 1);
    return message;
}

Bytes end() { return { 0x9E, 0x7F, 0x7F }; }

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

    // 5 + 6 + 6 + 5 + 5 + 25 * 5 = 152, which fills the array exactly.
    jassert (out == stream.end());
    return stream;
}
} // namespace MappingMessages
