#pragma once

#include <juce_core/juce_core.h>
#include <iterator>
#include <vector>

// The firmware upgrade protocol as bytes: command and data packets, their checksum,
// the nibble encoding on the wire and the unit's replies.
namespace zelvor::FirmwarePackets
{
using Bytes = std::vector<juce::uint8>;

// A packet: the preamble, the header, the command and its parameter (a data packet's
// sequence number and an empty header checksum), the image bytes of a data packet, and the
// checksum of everything before it.
constexpr int preambleSize = 10;
inline constexpr juce::uint8 packetHeader[] = { 0x1D, 0x03, 0x00, 0x49 };
constexpr int headerSize = (int) std::size (packetHeader);
constexpr int commandFieldsSize = 2; // command, parameter
constexpr int headerChecksumSize = 1;
constexpr int checksumSize = 1;
constexpr int dataBytesPerPacket = 512;
constexpr int commandPacketSize = preambleSize + headerSize + commandFieldsSize + checksumSize;
constexpr int dataPacketSize =
    preambleSize + headerSize + commandFieldsSize + headerChecksumSize + dataBytesPerPacket + checksumSize;
constexpr int dataOffset = dataPacketSize - checksumSize - dataBytesPerPacket;
static_assert (commandPacketSize == 17 && dataPacketSize == 530, "the sizes the unit takes");

// The images the transfer takes: at least one whole packet, under 2 MiB.
constexpr juce::int64 minImageBytes = dataBytesPerPacket;
constexpr juce::int64 maxImageBytes = 2 * 1024 * 1024 - 1;
constexpr bool isImageSizeAcceptable (juce::int64 size) { return size >= minImageBytes && size <= maxImageBytes; }
constexpr juce::uint8 preambleByte = 0x55;

enum Command : juce::uint8
{
    connectCommand = 0x7F,
    eraseCommand = 0x00,
    writeCommand = 0x01,
    resetCommand = 0x02
};

// Sum of the bytes, modulo 256.
juce::uint8 checksum (const juce::uint8* bytes, size_t count);

Bytes commandPacket (Command command, juce::uint8 parameter);

// 512 image bytes from data (zero-padded when fewer are given), with the sequence number.
Bytes dataPacket (juce::uint8 sequence, const juce::uint8* data, size_t available);

// Erase parameter for a product.
juce::uint8 eraseCodeFor (int productId);

// Pitch bend on channel 16 at its maximum, sent before every command.
Bytes attentionMessage();

// One packet byte on the wire: note on, channel 16, note = high nibble, velocity = low nibble.
Bytes encodeByte (juce::uint8 byte);

struct Reply
{
    enum Kind
    {
        none,
        negative,
        connect,
        erase,
        write,
        reset
    } kind = none;
};

// A reply from the unit; none for anything that is not one.
Reply decodeReply (const juce::uint8* bytes, int size);

// The enter-upgrade-mode request in its 9-byte or 8-byte layout.
int productFamily (int productId);
Bytes enterUpgradeMessage (int productId, int length);
} // namespace zelvor::FirmwarePackets
