// The expected streams come from the sender's own encoders, the expected text from the
// factory image the engine starts with (User Defined record 1: note 50 on channel 1).

#include "EngineFixture.h"
#include "cli/DecodeCommand.h"
#include "device/MappingMessages.h"
#include <sstream>

namespace
{
// Builds one whole transfer as hex text, one message to a line, so that a test can spoil a message
// by its index: mode select at 0, attention at 1, the data from 2 on, then a second attention and
// the end.
juce::StringArray transferLines (int productId, int mode)
{
    using namespace MappingMessages;
    juce::StringArray lines { toHex (modeSelect (productId, mode)), toHex (attention()) };
    // A new engine each time, so nothing a test does to the fixture's engine reaches the stream.
    for (auto byte : dataStream (Corvex().getImage())) // the factory image
        lines.add (toHex (nibbleByte (byte)));
    lines.add (toHex (attention()));
    lines.add (toHex (end()));
    return lines;
}

struct Decoded
{
    int exitCode;
    juce::String text;
};

// Runs the decoder in this process on exactly the text's UTF-8 bytes; the count leaves out the
// terminating null, which would itself be a NUL in the input.
Decoded decode (const juce::String& input)
{
    std::ostringstream out;
    const int exitCode = runDecode (juce::MemoryBlock (input.toRawUTF8(), input.getNumBytesAsUTF8()), false, out);
    return { exitCode, out.str() };
}
} // namespace

class DecodeTest : public EngineFixture
{
};

TEST_F (DecodeTest, aCompleteTransferIsDecodedAsTheControllerTakesIt)
{
    engine->setCurrentMode (userDefinedMode);
    // The mode is printed counting from 1, so the constant for User Defined comes out as 7.
    const auto result = decode (transferLines (148, userDefinedMode).joinIntoString ("\n") + "\n");
    EXPECT_EQ (result.exitCode, 0) << result.text;
    for (auto* expected :
         { "product 148 (Tevrak 4)\n", "mode 7 (User Defined)\n",
           "keyboard: channel 1, octave code 8, transposition code 8, curve 0 (Curve 1)\n",
           "sustain pedal: type cc, channel 1, value 64\n", "user record 1: type note, channel 1, value 50\n",
           // The type as the JSON names it; the curve's code beside the editor's name for it.
           "pitch wheel: type pitch-bend, channel 1, value 1\n" })
        EXPECT_TRUE (result.text.contains (expected)) << expected << "\n" << result.text;
    EXPECT_FALSE (result.text.contains ("violation"));
}

TEST_F (DecodeTest, everyDepartureIsNamedWithItsLine)
{
    auto lines = transferLines (147, cubaseMode);
    struct Case
    {
        const char* what;
        juce::String input;
        const char* expected;
    };
    auto withLine = [&lines] (int index, const juce::String& text) {
        auto changed = lines;
        changed.set (index, text);
        return changed.joinIntoString ("\n");
    };
    // With 100 this keeps the mode select, the attention and 98 data lines, so the closing
    // attention and end never come.
    auto firstLines = [&lines] (int count) {
        juce::StringArray some (lines);
        some.removeRange (count, lines.size());
        return some.joinIntoString ("\n");
    };
    const Case cases[] = {
        { "data on channel 1", withLine (4, "90 00 05"), "violation: line 5: data on the wrong channel" },
        { "not hex", withLine (6, "9F zz 01"), "violation: line 7: not a MIDI message in dump's format" },
        { "cut short", firstLines (100), "violation: the stream ends inside a transfer" },
        { "two transfers", lines.joinIntoString ("\n") + "\n" + lines.joinIntoString ("\n"), "violation: 2 transfers" },
        { "nothing", "", "no complete transfer in 0 messages" },
        { "a lone note", "90 3C 40\n", "no complete transfer in 1 message\n" },
        { "binary", juce::String::charToString (0x7F) + "\x01\x02", "violation" },
    };
    for (const auto& c : cases)
    {
        const auto result = decode (c.input);
        EXPECT_EQ (result.exitCode, 1) << c.what;
        EXPECT_TRUE (result.text.contains (c.expected)) << c.what << "\n" << result.text;
    }
    std::ostringstream out;
    // Passed as raw bytes with their length, past the helper: neither byte can occur in UTF-8, so
    // a juce::String is no way to carry them.
    EXPECT_EQ (runDecode (juce::MemoryBlock ("\xff\xfe", 2), false, out), 1) << "bytes that are not text";
}

TEST_F (DecodeTest, textHoldingANulIsRefusedWhateverSurroundsIt)
{
    const auto dump = transferLines (147, cubaseMode).joinIntoString ("\n") + "\n";
    // A juce::String ends at its first null, so the input is put together in a stream. A complete
    // transfer stands on both sides of the NUL: a reader that stopped there would find a good one
    // and return 0.
    juce::MemoryOutputStream input;
    input << dump;
    input.writeByte (0);
    input << "junk\n" << dump;
    std::ostringstream out;
    EXPECT_EQ (runDecode (input.getMemoryBlock(), false, out), 1);
    EXPECT_TRUE (juce::String (out.str()).startsWith ("not text")) << out.str();

    // Found by the fuzzer: no input at all is no transfer, and reads no null bytes.
    std::ostringstream empty;
    EXPECT_EQ (runDecode (juce::MemoryBlock(), false, empty), 1);
}
