/*
 * Feeds single lines, as raw bytes, to a RecordingLine::Reader and compares the message of what it
 * returns with the one the table expects. The table opens with two lines that must be read and
 * goes on with lines that must be refused, each with its own reason. One reader takes all the
 * lines in turn, so a refused line must leave nothing behind that changes the answer to the next.
 */
#include "ports/RecordingLine.h"
#include <gtest/gtest.h>
#include <string>

// Lines as the reader takes them, each from a hostile recording: what JUCE's reader once
// recursed on until the stack overflowed (a quote of the other kind hid the depth from the
// check before it), overflowed on, waited for ever on or turned into invalid UTF-8.
TEST (RecordingLines, eachLineIsReadWithinItsLimitsOrRefusedWithWhy)
{
    // The single quotes hold one double quote. A depth check that knows only double quotes takes
    // it for the start of a string that never ends and counts none of the 60000 brackets after it.
    const std::string deep = "['\"'," + std::string (60000, '[');
    // 400 nines are beyond the largest double, about 1.8e308, so the number cannot be held as a
    // finite value.
    const std::string bigNumber = "{\"t\":" + std::string (400, '9') + "}";
    const struct
    {
        const char* what;
        std::string bytes;
        const char* error; // empty: read
    } cases[] = {
        { "a message", "{\"t\":1.5,\"event\":\"sent\",\"port\":\"p\",\"bytes\":[144,60,1]}", "" },
        { "the header", "{\"format\":\"veltro-recording\",\"version\":1,\"arguments\":[\"a\"]}", "" },
        { "nesting hidden behind a single quote", deep, "not a line of a recording (not JSON)" },
        { "deeper than a recording", "{\"names\":[[[\"a\"]]]}",
          "not a line of a recording (nested deeper than a recording)" },
        { "a 400-digit time", bigNumber, "not a line of a recording (a number out of range)" },
        { "a time that is text", "{\"t\":\"x\"}", "t: not a time from 0 to 604800000 ms" },
        { "a time past a week", "{\"t\":1e18}", "t: not a time from 0 to 604800000 ms" },
        { "a negative time", "{\"t\":-5}", "t: not a time from 0 to 604800000 ms" },
        { "a lone high surrogate", "{\"port\":\"\\ud800\"}",
          "not a line of a recording (a string with an escape JSON does not have, or half a surrogate pair)" },
        { "a lone low surrogate", "{\"port\":\"a\\udc00\"}",
          "not a line of a recording (a string with an escape JSON does not have, or half a surrogate pair)" },
        { "an escape JSON does not have", "{\"port\":\"a\\a\"}",
          "not a line of a recording (a string with an escape JSON does not have, or half a surrogate pair)" },
        { "a raw control character", "{\"port\":\"a\x07\"}",
          "not a line of a recording (a string with a control character in it)" },
        { "a cut sequence at the end", "\xE2\x82", "not a line of a recording (a string that is not UTF-8)" },
        { "a cut sequence in a string", "{\"names\":[\"Tevrak \xE2\x82", "not a line of a recording (not JSON)" },
        { "a key twice", "{\"t\":1,\"t\":2}", "not a line of a recording (a key given twice)" },
        { "text after the object", "{}xyz", "not a line of a recording (not JSON)" },
        { "an array", "[1]", "not a JSON object" },
    };
    RecordingLine::Reader reader;
    for (const auto& c : cases)
    {
        // A new Line for each case, so that no value read from an earlier one can stand in for a
        // missing one.
        RecordingLine::Line line;
        const auto read = reader.read (c.bytes.data(), c.bytes.size(), line);
        // A result that is ok has an empty message, so this one comparison checks both the lines
        // that are read and those that are refused.
        EXPECT_EQ (read.getErrorMessage(), c.error) << c.what;
    }
}
