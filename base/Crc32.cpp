/*
 * Checksums a block byte by byte through a 256-entry table, built on the first call and kept.
 */
#include "Crc32.h"
#include <array>

namespace Crc32
{
namespace
{
std::array<juce::uint32, 256> makeTable() noexcept
{
    std::array<juce::uint32, 256> table {};
    for (juce::uint32 i = 0; i < 256; ++i)
    {
        auto c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
} // namespace

juce::uint32 of (const void* data, size_t size, juce::uint32 start) noexcept
{
    static const auto table = makeTable();
    // Undoes the final inversion of the block before, so that a chained CRC equals one pass over
    // both; 0 becomes 0xFFFFFFFF.
    auto crc = ~start;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

juce::String hex (juce::uint32 crc)
{
    // Padding keeps leading zeros: 0x1F gives "0000001F".
    return juce::String::toHexString ((juce::int64) crc).paddedLeft ('0', 8).toUpperCase();
}
} // namespace Crc32
