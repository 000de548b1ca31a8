#include "base/Crc32.h"
#include <gtest/gtest.h>

// The check values of CRC-32/ISO-HDLC, as zlib's crc32 and "python3 -c 'import zlib'" give them.
TEST (Crc32, knownVectorsAsZlibComputesThem)
{
    struct Case
    {
        const char* text;
        const char* crc;
    };
    const Case cases[] = {
        { "", "00000000" },
        { "a", "E8B7BE43" },
        { "123456789", "CBF43926" },
        { "The quick brown fox jumps over the lazy dog", "414FA339" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Crc32::hex (Crc32::of (c.text, strlen (c.text))), c.crc) << c.text;

    // Every byte value, so that each entry of the table is used: zlib.crc32(bytes(range(256))).
    std::vector<juce::uint8> all (256);
    for (int i = 0; i < 256; ++i)
        all[(size_t) i] = (juce::uint8) i;
    EXPECT_EQ (Crc32::hex (Crc32::of (all.data(), all.size())), "29058C73");
}

TEST (Crc32, aRunningCrcOverTwoBlocksIsTheCrcOfTheWhole)
{
    const char* text = "123456789";
    EXPECT_EQ (Crc32::of (text + 4, 5, Crc32::of (text, 4)), 0xCBF43926u);
}
