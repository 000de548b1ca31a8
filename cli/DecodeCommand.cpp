/*
 * Turns lines of hex bytes back into the mapping transfers a controller would take from them, and
 * judges whether they make exactly one valid transfer. The input, read up to a fixed limit from a
 * file or standard input, is first checked to be text, then parsed line by line. All parsed
 * messages go in order through one MappingStreamDecoder, whose state spans the lines, so a
 * message's meaning depends on those before it. Its transfers and violations, together with lines
 * that did not parse, are then built both as readable text and as JSON, and the reporter receives
 * both. The exit code follows from the same two lists.
 */
#include "DecodeCommand.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "Reporter.h"
#include "base/BoundedFile.h"
#include "base/PrintableText.h"
#include "JsonOutput.h"
#include "base/KeyboardModels.h"
#include "base/Utf8.h"
#include "emulator/MappingStreamDecoder.h"
#include <sstream>

namespace
{
// One line of dump's output as bytes; false when it is not that.
bool parseLine (const juce::String& line, Wire::Bytes& bytes)
{
    juce::StringArray tokens;
    tokens.addTokens (line.trim(), " ", {});
    tokens.removeEmptyStrings();
    // A longer line is refused whole, not cut. Blank lines do not get this far from runDecode,
    // which skips them so that they are not counted as problems.
    if (tokens.isEmpty() || tokens.size() > 64)
        return false;

    // Use bytes only when the result is true: "90 3C 7" leaves 90 and 3C in it and then returns
    // false at the third token.
    bytes.clear();
    for (const auto& token : tokens)
    {
        // The check has to come before the conversion, because getHexValue32 skips characters that
        // are not hex digits and would make a number of almost anything. "9" and "090" fail on
        // length.
        if (token.length() != 2 || ! token.containsOnly ("0123456789abcdefABCDEF"))
            return false;
        bytes.push_back ((juce::uint8) token.getHexValue32());
    }
    return true;
}

// The velocity curve's code as the editor's box names it: " (Curve 1)" for 0.
juce::String curveName (int code)
{
    // A code outside the curves gives an empty string, so the keyboard line still shows the bare
    // number.
    return juce::isPositiveAndBelow (code, numVelocityCurves) ? " (Curve " + juce::String (code + 1) + ")"
                                                              : juce::String();
}

// Uses the low half of the first byte as the type, the low half of the second as a channel counted
// from 0, and the whole third byte as the value: 02 40 in the last two bytes reads "channel 3,
// value 64".
juce::String recordText (const juce::uint8* record)
{
    // The type as the JSON names it; a code that is no type, as it came.
    const auto type = JsonOutput::messageType (record[0] & 0x0F);
    return "type " + (type.isVoid() ? "code " + juce::String (record[0] & 0x0F) : type.toString()) + ", channel "
           + juce::String ((record[1] & 0x0F) + 1) + ", value " + juce::String (record[2]);
}

juce::var recordJson (const juce::uint8* record)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("type", JsonOutput::messageType (record[0] & 0x0F));
    // Kept beside the name because type is null for a code that has none; the number then still
    // tells what came.
    object->setProperty ("typeCode", record[0] & 0x0F);
    object->setProperty ("channel", (record[1] & 0x0F) + 1);
    object->setProperty ("value", (int) record[2]);
    return juce::var (object);
}

// Both arrays are indexed by the pedal record's number, so their order must be that of the records
// and neither may be shorter than numPedalRecords.
const char* const pedalNames[] = { "sustain pedal", "expression pedal", "pitch wheel", "modulation wheel" };
const char* const pedalKeys[] = { "sustainPedal", "expressionPedal", "pitchWheel", "modulationWheel" };

void printTransfer (const MappingStreamDecoder::Transfer& transfer, std::ostream& out)
{
    const int model = keyboardModelIndexOfProduct (transfer.productId);
    out << "product " << transfer.productId << " ("
        << (model >= 0 ? keyboardModels[(size_t) model].name : "not a Tevrak X model") << ")\n";
    // Modes count from 1 in the stream and from 0 in dawModeName.
    out << "mode " << transfer.modeNumber << " (" << dawModeName (transfer.modeNumber - 1) << ")\n";

    const auto* d = transfer.keyboardHeader();
    out << "keyboard: channel " << ((d[0] & 0x0F) + 1) << ", octave code " << (int) d[1] << ", transposition code "
        << (int) d[2] << ", curve " << (int) d[3] << curveName (d[3]) << "\n";

    for (int i = 0; i < transfer.numPedalRecords; ++i)
        out << pedalNames[i] << ": " << recordText (transfer.pedalRecord (i)) << "\n";

    for (int record = 0; record < transfer.numUserRecords; ++record)
        out << "user record " << (record + 1) << ": " << recordText (transfer.userRecord (record)) << "\n";
}

juce::var transferJson (const MappingStreamDecoder::Transfer& transfer)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("product", JsonOutput::product (transfer.productId));
    // isPositiveAndNotGreaterThan lets 0 through, hence the second test. A mode outside 1 to
    // numDawModes is written as null.
    const bool knownMode =
        juce::isPositiveAndNotGreaterThan (transfer.modeNumber, numDawModes) && transfer.modeNumber > 0;
    object->setProperty ("mode", knownMode ? JsonOutput::mode (transfer.modeNumber - 1) : juce::var());

    const auto* d = transfer.keyboardHeader();
    auto* keyboard = new juce::DynamicObject();
    keyboard->setProperty ("channel", (d[0] & 0x0F) + 1);
    keyboard->setProperty ("octaveCode", (int) d[1]);
    keyboard->setProperty ("transpositionCode", (int) d[2]);
    keyboard->setProperty ("curve", (int) d[3]);
    object->setProperty ("keyboard", juce::var (keyboard));
    for (int i = 0; i < transfer.numPedalRecords; ++i)
        object->setProperty (pedalKeys[i], recordJson (transfer.pedalRecord (i)));
    juce::Array<juce::var> user;
    for (int record = 0; record < transfer.numUserRecords; ++record)
        user.add (recordJson (transfer.userRecord (record)));
    object->setProperty ("userRecords", user);
    return juce::var (object);
}
} // namespace

int runDecode (const juce::MemoryBlock& text, Reporter& reporter)
{
    const auto* bytes = static_cast<const char*> (text.getData());
    const auto nul = nulByteAt (bytes, text.getSize()); // a NUL would end the text early and hide the rest
    if (! isValidUtf8 (bytes, text.getSize()) || ! nul.empty())
    {
        const auto notText = "not text" + (nul.empty() ? juce::String() : " (" + juce::String (nul) + ")")
                             + ": the input must be lines of hex bytes as \"veltro-cli dump\" prints them";
        // A verdict on the input, not a failure of the tool: standard output says it.
        reporter.report (notText + "\n", JsonOutput::error (reporter.getCommandName(), 1, notText));
        return 1;
    }

    juce::StringArray lines;
    lines.addLines (text.toString());

    MappingStreamDecoder decoder;
    juce::Array<juce::var> problems; // {"line": N or null, "message": ...}
    auto addProblem = [&problems] (int line, const juce::String& message) {
        auto* problem = new juce::DynamicObject();
        problem->setProperty ("line", line > 0 ? juce::var (line) : juce::var());
        problem->setProperty ("message", message);
        problems.add (juce::var (problem));
    };
    int messages = 0;
    for (int i = 0; i < lines.size(); ++i)
    {
        // Skipped lines still count in i, so the line numbers reported match the input.
        if (lines[i].trim().isEmpty())
            continue;
        Wire::Bytes message;
        if (! parseLine (lines[i], message))
        {
            addProblem (i + 1, "not a MIDI message in dump's format");
            continue;
        }
        ++messages;
        // The decoder keeps one growing list, so the entries added by this feed belong to this
        // line: with 2 before and 4 after, entries 2 and 3 are reported here.
        const int before = decoder.getViolations().size();
        decoder.feed (message);
        // Drops the decoder's own prefix up to "]: ". A violation without that mark would come out
        // as an empty message.
        for (int v = before; v < decoder.getViolations().size(); ++v)
            addProblem (i + 1, decoder.getViolations()[v].fromFirstOccurrenceOf ("]: ", false, false));
    }
    // Can be asked only after the last line, since an unfinished transfer is normal until then.
    if (! decoder.isIdle())
        addProblem (0, "the stream ends inside a transfer");

    const auto& transfers = decoder.getTransfers();
    if (transfers.size() > 1)
        addProblem (0, juce::String ((int) transfers.size()) + " transfers, not one");
    // Must come after the last addProblem. No transfer at all adds no problem, so the size test is
    // what makes an empty input exit with 1.
    const int exitCode = transfers.size() == 1 && problems.isEmpty() ? 0 : 1;

    auto document = reporter.document();
    document->setProperty ("valid", exitCode == 0);
    document->setProperty ("messages", messages);
    juce::Array<juce::var> decoded;
    for (const auto& transfer : transfers)
        decoded.add (transferJson (transfer));
    document->setProperty ("transfers", decoded);
    document->setProperty ("violations", problems);

    std::ostringstream out;
    if (transfers.empty())
        out << "no complete transfer in " << messages << (messages == 1 ? " message\n" : " messages\n");
    for (const auto& transfer : transfers)
        printTransfer (transfer, out);
    for (const auto& problem : problems)
    {
        const auto line = problem["line"];
        out << "violation: " << (line.isVoid() ? juce::String() : "line " + line.toString() + ": ")
            << problem["message"].toString() << "\n";
    }
    reporter.report (out.str(), document.get());
    return exitCode;
}

int runDecode (const juce::MemoryBlock& text, bool json, std::ostream& out)
{
    // The temporary reporter lives until runDecode has returned, as the whole call is one
    // expression.
    return runDecode (text, *Reporter::make (json, "decode", out, out));
}

int decodeCommand (const Options& options, CommandIo& io)
{
    juce::MemoryBlock text;
    // "-" and no FILE at all both read standard input.
    if (options.standardInput() || options.file() == juce::File())
    {
        // The limit also keeps an endless pipe from filling the memory.
        if (! readWithLimit (io.in, maxDecodeInputBytes, text))
            return io.reporter.fail (1, "The input is over 1 MiB: not a mapping transfer");
    }
    else if (const auto read = BoundedFile::readOrWhy (options.file(), maxDecodeInputBytes, text); read.failed())
    {
        return io.reporter.fail (1, "Could not read " + printableText (options.file().getFullPathName()) + " ("
                                        + read.getErrorMessage() + ")");
    }
    return runDecode (text, io.reporter);
}
