/*
 * Pins down the bytes that carry a mapping as MIDI: the mode select with product and mode, the
 * three-byte messages for data, attention and end, and the order in which a device image is
 * flattened. Results are compared with bytes written out by hand or gathered from the image here.
 */
#include "device/MappingMessages.h"
#include "model/FactoryDefaults.h"
#include <gtest/gtest.h>

using MappingMessages::Bytes;

TEST (MappingMessages, modeSelectCarriesProductAndModeNumber)
{
    // Template F0 1D 03 01 13 00 01 7F F7 with product (hi, lo) and mode + 1 filled in.
    struct Case
    {
        int product, mode;
        Bytes expected;
    };
    // The product is split into seven-bit halves, as MIDI data bytes must stay below 0x80: 150 is
    // 1 * 128 + 22 and is sent as 01 16, while 127 still fits the low half and leaves 00 above it.
    const Case cases[] = {
        { 147, 1, { 0xF0, 0x1D, 0x03, 0x01, 0x13, 0x00, 0x02, 0x7F, 0xF7 } },
        { 150, 5, { 0xF0, 0x1D, 0x03, 0x01, 0x16, 0x00, 0x06, 0x7F, 0xF7 } },
        { 151, 10, { 0xF0, 0x1D, 0x03, 0x01, 0x17, 0x00, 0x0B, 0x7F, 0xF7 } },
        { 127, 0, { 0xF0, 0x1D, 0x03, 0x00, 0x7F, 0x00, 0x01, 0x7F, 0xF7 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (MappingMessages::modeSelect (c.product, c.mode), c.expected) << c.product;
}

TEST (MappingMessages, bytesTravelAsNibblesOnChannel16)
{
    struct Case
    {
        juce::uint8 byte;
        Bytes expected;
    };
    const Case cases[] = {
        { 0x00, { 0x9F, 0x00, 0x00 } },
        { 0xFF, { 0x9F, 0x0F, 0x0F } },
        { 0xA5, { 0x9F, 0x0A, 0x05 } },
        { 0x90, { 0x9F, 0x09, 0x00 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (MappingMessages::nibbleByte (c.byte), c.expected);

    // Both use 0x7F, which no nibble can reach, so neither can be mistaken for a data byte.
    EXPECT_EQ (MappingMessages::attention(), (Bytes { 0xEF, 0x7F, 0x7F }));
    EXPECT_EQ (MappingMessages::end(), (Bytes { 0x9E, 0x7F, 0x7F }));
}

TEST (MappingMessages, theStreamSendsHeaderPedalsWheelsAndTwentyFiveUserRecords)
{
    // Every image byte gets a distinct value; the expected order is header 0..4, pedal records
    // 0 and 1 with six bytes, wheel records with five, user records 0..24 with five.
    DeviceImage image;
    int next = 0;
    auto number = [&next] (auto& bytes) {
        for (auto& b : bytes)
            b = (juce::uint8) (next++ & 0xFF);
    };
    number (image.keyboardHeader);
    for (auto& r : image.pedalRecords)
        number (r);
    for (int mode = 0; mode < 11; ++mode)
        for (auto& r : image.modeTable (mode))
            number (r);

    std::vector<juce::uint8> expected;
    auto take = [&expected] (const auto& bytes, size_t count) {
        expected.insert (expected.end(), bytes.begin(), bytes.begin() + (long) count);
    };
    // The counts add up to 5 + 6 + 6 + 5 + 5 + 25 * 5 = 152, with the user records starting at
    // byte 27. All eleven mode tables were filled, but only the user-defined one is expected in
    // the stream.
    take (image.keyboardHeader, 5);
    take (image.pedalRecords[0], 6);
    take (image.pedalRecords[1], 6);
    take (image.pedalRecords[2], 5);
    take (image.pedalRecords[3], 5);
    for (size_t r = 0; r < 25; ++r)
        take (image.userDefinedTable()[r], 5);

    const auto stream = MappingMessages::dataStream (image);
    EXPECT_EQ (std::vector<juce::uint8> (stream.begin(), stream.end()), expected);
}

TEST (MappingMessages, hexIsUpperCaseWithSingleSpaces)
{
    EXPECT_EQ (MappingMessages::toHex ({ 0xF0, 0x0a, 0x7F }), "F0 0A 7F");
    EXPECT_EQ (MappingMessages::toHex ({}), "");
}
