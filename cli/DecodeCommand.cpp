#include "DecodeCommand.h"
#include "base/KeyboardModels.h"
#include "base/Utf8.h"
#include "emulator/MappingStreamDecoder.h"
#include <cstring>
#include <ostream>

namespace
{
// One line of dump's output as bytes; false when it is not that.
bool parseLine (const juce::String& line, Wire::Bytes& bytes)
{
    juce::StringArray tokens;
    tokens.addTokens (line.trim(), " ", {});
    tokens.removeEmptyStrings();
    if (tokens.isEmpty() || tokens.size() > 64)
        return false;

    bytes.clear();
    for (const auto& token : tokens)
    {
        if (token.length() != 2 || ! token.containsOnly ("0123456789abcdefABCDEF"))
            return false;
        bytes.push_back ((juce::uint8) token.getHexValue32());
    }
    return true;
}

juce::String recordText (const juce::uint8* record)
{
    const auto type = typeName (record[0] & 0x0F);
    return "type " + (type.isEmpty() ? "code " + juce::String (record[0] & 0x0F) : type) + ", channel "
           + juce::String ((record[1] & 0x0F) + 1) + ", value " + juce::String (record[2]);
}

void printTransfer (const MappingStreamDecoder::Transfer& transfer, std::ostream& out)
{
    const int model = keyboardModelIndexOfProduct (transfer.productId);
    out << "product " << transfer.productId << " ("
        << (model >= 0 ? keyboardModels[(size_t) model].name : "not a Tevrak X model") << ")\n";
    out << "mode " << transfer.modeNumber << " (" << dawModeName (transfer.modeNumber - 1) << ")\n";

    const auto* d = transfer.data.data();
    out << "keyboard: channel " << ((d[0] & 0x0F) + 1) << ", octave code " << (int) d[1] << ", transposition code "
        << (int) d[2] << ", curve " << (int) d[3] << "\n";

    // The pedals carry six bytes in the stream, the wheels five.
    const char* pedalNames[] = { "sustain pedal", "expression pedal", "pitch wheel", "modulation wheel" };
    const int pedalStarts[] = { 5, 11, 17, 22 };
    for (int i = 0; i < 4; ++i)
        out << pedalNames[i] << ": " << recordText (d + pedalStarts[i]) << "\n";

    for (int record = 0; record < 25; ++record)
        out << "user record " << (record + 1) << ": " << recordText (d + 27 + 5 * record) << "\n";
}
} // namespace

int runDecode (const juce::MemoryBlock& text, std::ostream& out)
{
    // A NUL would end the text early and hide whatever follows it.
    const auto* bytes = static_cast<const char*> (text.getData());
    if (! isValidUtf8 (bytes, text.getSize())
        || (text.getSize() > 0 && std::memchr (bytes, 0, text.getSize()) != nullptr))
    {
        out << "not text: the input must be lines of hex bytes as \"veltro-cli dump\" prints them\n";
        return 1;
    }

    juce::StringArray lines;
    lines.addLines (text.toString());

    MappingStreamDecoder decoder;
    juce::StringArray problems;
    int messages = 0;
    for (int i = 0; i < lines.size(); ++i)
    {
        if (lines[i].trim().isEmpty())
            continue;
        Wire::Bytes bytes;
        if (! parseLine (lines[i], bytes))
        {
            problems.add ("line " + juce::String (i + 1) + ": not a MIDI message in dump's format");
            continue;
        }
        ++messages;
        const int before = decoder.getViolations().size();
        decoder.feed (bytes);
        for (int v = before; v < decoder.getViolations().size(); ++v)
            problems.add ("line " + juce::String (i + 1) + ": "
                          + decoder.getViolations()[v].fromFirstOccurrenceOf ("]: ", false, false));
    }
    if (! decoder.isIdle())
        problems.add ("the stream ends inside a transfer");

    const auto& transfers = decoder.getTransfers();
    if (transfers.empty())
        out << "no complete transfer in " << messages << " messages\n";
    for (const auto& transfer : transfers)
        printTransfer (transfer, out);
    if (transfers.size() > 1)
        problems.add (juce::String ((int) transfers.size()) + " transfers, not one");

    for (const auto& problem : problems)
        out << "violation: " << problem << "\n";
    return transfers.size() == 1 && problems.isEmpty() ? 0 : 1;
}
