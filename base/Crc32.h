#pragma once

#include <juce_core/juce_core.h>

// CRC-32 as zlib and most tools compute it (IEEE 802.3, reflected, 0xEDB88320): the figure a
// person compares with a maker's checksum.
namespace Crc32
{
// start carries a running CRC on over a second block; 0 begins one.
juce::uint32 of (const void* data, size_t size, juce::uint32 start = 0) noexcept;

// Eight upper-case hex digits, as the tools print it.
juce::String hex (juce::uint32 crc);
} // namespace Crc32
