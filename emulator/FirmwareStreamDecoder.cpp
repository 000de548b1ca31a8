/*
 * Builds packets from three-byte messages that each carry one byte as two nibbles. feed gathers
 * the bytes in buffer, compares the first 14 with the fixed header, takes the length from the
 * command code after them and hands the packet over once it is full. Breaches are logged, and a
 * bad header or an attention also drops what was gathered.
 */
#include "FirmwareStreamDecoder.h"
#include "ports/Wire.h"

// The layout as the unit reads it, stated here again on purpose and not taken from the
// encoder's constants: the decoder is what checks the encoder.
namespace
{
constexpr int headerSize = 15; // preamble, product header and command code
constexpr juce::uint8 header[] = { 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x1D, 0x03, 0x00, 0x49 };
} // namespace

void FirmwareStreamDecoder::violation (const juce::String& text) { violations.add (text); }

void FirmwareStreamDecoder::resetPacket()
{
    buffer.clear();
    expectedSize = 0;
    attentionSeen = false;
}

bool FirmwareStreamDecoder::feed (const Bytes& m, Packet& packet)
{
    if (m == Wire::attention())
    {
        if (! buffer.empty())
            violation ("attention inside a packet after " + juce::String ((int) buffer.size()) + " bytes");
        resetPacket();
        attentionSeen = true;
        return false;
    }

    if (m.size() != 3 || m[0] != 0x9F || m[1] > 15 || m[2] > 15)
    {
        violation ("not a packet byte: " + juce::String::toHexString (m.data(), (int) m.size()));
        return false;
    }

    buffer.push_back ((juce::uint8) ((m[1] << 4) | m[2]));

    if ((int) buffer.size() <= (int) sizeof (header) && buffer.back() != header[buffer.size() - 1])
    {
        violation ("bad packet header at byte " + juce::String ((int) buffer.size() - 1));
        resetPacket();
        return false;
    }

    if ((int) buffer.size() == headerSize)
    {
        const bool isData = buffer.back() == 0x01;
        // A data packet has 17 bytes before its 512 and a checksum after them, 530 in all; a
        // command has the 14 header bytes, code, parameter and checksum, 17.
        expectedSize = isData ? 530 : 17;
        if (isData && attentionSeen)
            violation ("attention before a data packet");
        if (! isData && ! attentionSeen)
            violation ("command without attention");
    }

    if (expectedSize == 0 || (int) buffer.size() < expectedSize)
        return false;

    unsigned sum = 0;
    for (size_t i = 0; i + 1 < buffer.size(); ++i)
        sum += buffer[i];

    packet = {};
    packet.command = buffer[14];
    packet.parameter = buffer[15];
    // The sum covers all bytes but the last, preamble included: command 0x7F with parameter 0 adds
    // up to 1082, so the last byte must be 58.
    packet.checksumOk = (sum & 0xFF) == buffer.back();
    if (packet.command == 0x01)
        packet.data.assign (buffer.begin() + 17, buffer.begin() + 17 + 512);

    resetPacket();
    return true;
}
