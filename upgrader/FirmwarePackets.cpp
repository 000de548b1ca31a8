/*
 * Builds the byte sequences sent to a unit during an upgrade and classifies its replies. Both
 * packet builders start with the same preamble and header, add their own fields and finish with a
 * checksum of all that is already in the packet, so the checksum has to go in last. No state is
 * kept between calls. Packets are raw bytes here; the sender passes each one through encodeByte to
 * get its MIDI message.
 */
#include "FirmwarePackets.h"
#include "ports/Wire.h"

namespace zelvor::FirmwarePackets
{
namespace
{
void appendHeader (Bytes& packet)
{
    packet.insert (packet.end(), (size_t) preambleSize, preambleByte);
    packet.insert (packet.end(), std::begin (packetHeader), std::end (packetHeader));
}
} // namespace

juce::uint8 checksum (const juce::uint8* bytes, size_t count)
{
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += bytes[i];
    return (juce::uint8) (sum & 0xFF);
}

Bytes commandPacket (Command command, juce::uint8 parameter)
{
    Bytes packet;
    packet.reserve (commandPacketSize);
    appendHeader (packet);
    packet.push_back (command);
    packet.push_back (parameter);
    // For resetCommand with parameter 0 the preamble adds up to 850, the header to 105 and the
    // command to 2: 957 modulo 256 gives 189.
    packet.push_back (checksum (packet.data(), packet.size()));
    return packet;
}

Bytes dataPacket (juce::uint8 sequence, const juce::uint8* data, size_t available)
{
    Bytes packet;
    packet.reserve (dataPacketSize);
    appendHeader (packet);
    packet.push_back (writeCommand);
    packet.push_back (sequence);
    packet.push_back (0x00); // no header checksum

    // The last packet of an image that is not a whole number of packets is padded with
    // zeros instead of reading past the image.
    const auto count = std::min (available, (size_t) dataBytesPerPacket);
    // With 100 bytes left, 100 are copied and 412 zeros follow, so the packet keeps its full size.
    packet.insert (packet.end(), data, data + count);
    packet.insert (packet.end(), (size_t) dataBytesPerPacket - count, (juce::uint8) 0);

    packet.push_back (checksum (packet.data(), packet.size()));
    return packet;
}

juce::uint8 eraseCodeFor (int productId)
{
    switch (productId)
    {
        case 94:
        case 130:
        case 182:
        case 183: return 0x71;
        default: return 0x70;
    }
}

// The same attention message and byte encoding as the mapping transfer.
Bytes attentionMessage() { return Wire::attention(); }

Bytes encodeByte (juce::uint8 byte) { return Wire::nibbleByte (byte); }

Reply decodeReply (const juce::uint8* bytes, int size)
{
    if (size < 3 || bytes[0] != 0x9F)
        return {};
    // Tested before the command byte, so a refused erase is reported as negative and not as erase.
    if (bytes[2] == 0x7F)
        return { Reply::negative };

    switch (bytes[1])
    {
        case eraseCommand: return { Reply::erase };
        case writeCommand: return { Reply::write };
        case resetCommand: return { Reply::reset };
        case connectCommand: return { Reply::connect };
        default: return {};
    }
}

int productFamily (int productId)
{
    switch (productId)
    {
        case 26:
        case 81: return 85;
        case 74:
        case 75:
        case 99:
        case 324: return 73;
        case 79:
        case 89: return 79;
        case 110:
        case 111:
        case 112:
        case 113:
        case 114:
        case 126: return 110;
        case 125: return 101;
        case 176:
        case 177: return 176;
        default: return productId;
    }
}

Bytes enterUpgradeMessage (int productId, int length)
{
    const int family = productFamily (productId);
    // MIDI data bytes hold seven bits, so the number is split: 157 is sent as 1 and 29, since 128
    // + 29 = 157.
    const auto hi = (juce::uint8) ((family >> 7) & 0x7F), lo = (juce::uint8) (family & 0x7F);

    if (length == 8)
        return { 0xF0, 0x1D, 0x03, hi, lo, 0x55, 0x7F, 0xF7 };

    // This looks at the product itself, not at its family.
    const juce::uint8 last = (productId == 157 || productId == 158) ? 0x7E : 0x7F;
    return { 0xF0, 0x1D, 0x03, hi, lo, 0x00, 0x7F, last, 0xF7 };
}
} // namespace zelvor::FirmwarePackets
