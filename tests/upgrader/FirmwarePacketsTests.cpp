/*
 * Checks the byte layout of the firmware upgrade messages in both directions: requests and packets
 * built for the unit, and replies read back from it. Each test builds or decodes a message from
 * fixed input and compares the outcome with bytes spelled as hex text. A packet starts with ten
 * 0x55 bytes and ends in a checksum, the low byte of the sum of everything before it. The tests
 * share no state and run in any order.
 */
#include "upgrader/FirmwarePackets.h"
#include <gtest/gtest.h>

using namespace zelvor::FirmwarePackets;

namespace
{
Bytes hex (const char* text)
{
    Bytes bytes;
    juce::StringArray tokens;
    // Bytes must be parted by a single space: a doubled one gives an empty token, which becomes a
    // stray 0 byte.
    tokens.addTokens (text, " ", {});
    for (const auto& t : tokens)
        bytes.push_back ((juce::uint8) t.getHexValue32());
    return bytes;
}
} // namespace

TEST (FirmwarePackets, commandPacketsByteForByte)
{
    // Expected bytes: the protocol's published connect, erase and reset packets.
    EXPECT_EQ (commandPacket (connectCommand, 0x00), hex ("55 55 55 55 55 55 55 55 55 55 1D 03 00 49 7F 00 3A"));
    // The sixteen bytes before the checksum add up to 0x42B, which leaves 2B.
    EXPECT_EQ (commandPacket (eraseCommand, 0x70), hex ("55 55 55 55 55 55 55 55 55 55 1D 03 00 49 00 70 2B"));
    EXPECT_EQ (commandPacket (resetCommand, 0x00), hex ("55 55 55 55 55 55 55 55 55 55 1D 03 00 49 02 00 BD"));
}

TEST (FirmwarePackets, dataPacketsCarrySequenceImageAndChecksum)
{
    std::vector<juce::uint8> image (512);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = (juce::uint8) i;

    const auto packet = dataPacket (7, image.data(), image.size());
    ASSERT_EQ (packet.size(), 530u);
    EXPECT_EQ (Bytes (packet.begin(), packet.begin() + 17), hex ("55 55 55 55 55 55 55 55 55 55 1D 03 00 49 01 07 00"));
    EXPECT_EQ (Bytes (packet.begin() + 17, packet.begin() + 529), image);
    // Header: 10 x 0x55 + 1D 03 00 49 01 07 00 = 0x3C3; the image 0..255 twice adds 0xFF00.
    EXPECT_EQ (packet[529], 0xC3);
}

TEST (FirmwarePackets, aShortLastPacketIsPaddedWithZerosAndChecksummedAsSent)
{
    const std::vector<juce::uint8> tail { 0xAA, 0xBB, 0xCC };
    const auto packet = dataPacket (0, tail.data(), tail.size());
    ASSERT_EQ (packet.size(), 530u);
    EXPECT_EQ (packet[17], 0xAA);
    EXPECT_EQ (packet[19], 0xCC);
    for (size_t i = 20; i < 529; ++i)
        ASSERT_EQ (packet[i], 0) << i;
    EXPECT_EQ (packet[529], checksum (packet.data(), 529));
}

TEST (FirmwarePackets, bytesRepliesAndEraseCodes)
{
    // Each nibble travels in a byte of its own, high one first, since MIDI data bytes must stay
    // below 0x80.
    EXPECT_EQ (encodeByte (0xA5), hex ("9F 0A 05"));
    EXPECT_EQ (encodeByte (0x00), hex ("9F 00 00"));
    EXPECT_EQ (attentionMessage(), hex ("EF 7F 7F"));

    struct Case
    {
        const char* message;
        Reply::Kind kind;
    };
    // The second byte tells which command is answered; 9F 01 7F differs from 9F 01 00 in its last
    // byte alone and is a refusal.
    const Case cases[] = {
        { "9F 7F 00", Reply::connect }, { "9F 00 00", Reply::erase },    { "9F 01 00", Reply::write },
        { "9F 02 00", Reply::reset },   { "9F 01 7F", Reply::negative }, { "9F 03 00", Reply::none },
        { "8F 01 00", Reply::none },    { "9E 01 00", Reply::none },
    };
    for (const auto& c : cases)
    {
        const auto bytes = hex (c.message);
        EXPECT_EQ (decodeReply (bytes.data(), (int) bytes.size()).kind, c.kind) << c.message;
    }

    for (int id : { 94, 130, 182, 183 })
        EXPECT_EQ (eraseCodeFor (id), 0x71) << id;
    for (int id : { 0, 147, 151, 199, 200, -1, 2000 })
        EXPECT_EQ (eraseCodeFor (id), 0x70) << id;
}

TEST (FirmwarePackets, enterRequestsInBothLayouts)
{
    struct Case
    {
        int product, length;
        const char* expected;
    };
    // Product 157 is 1 * 128 + 29, sent as 01 1D in seven-bit halves. The number sent can differ
    // from the product: 74 goes out as 49, not 4A.
    const Case cases[] = {
        { 26, 8, "F0 1D 03 00 55 55 7F F7" },     { 74, 9, "F0 1D 03 00 49 00 7F 7F F7" },
        { 157, 9, "F0 1D 03 01 1D 00 7F 7E F7" }, { 102, 9, "F0 1D 03 00 66 00 7F 7F F7" },
        { 102, 8, "F0 1D 03 00 66 55 7F F7" },    { 147, 9, "F0 1D 03 01 13 00 7F 7F F7" },
        { 125, 9, "F0 1D 03 00 65 00 7F 7F F7" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (enterUpgradeMessage (c.product, c.length), hex (c.expected)) << c.product;
}
