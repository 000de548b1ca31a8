#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

// Splits fuzz input into MIDI messages: a length byte (1..16), then that many bytes.
inline std::vector<std::vector<uint8_t>> messagesOf (const uint8_t* data, size_t size)
{
    std::vector<std::vector<uint8_t>> messages;
    size_t i = 0;
    while (i < size)
    {
        const size_t length = 1 + data[i++] % 16;
        const size_t n = length < size - i ? length : size - i;
        messages.emplace_back (data + i, data + i + n);
        i += n;
    }
    return messages;
}
