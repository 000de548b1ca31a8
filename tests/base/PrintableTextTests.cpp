#include "base/PrintableText.h"
#include <gtest/gtest.h>

namespace
{
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
} // namespace

// Expected forms are written by hand: the escape's name where it has one, else \u and the
// code point in four hex digits.
TEST (PrintableText, escapesWhatATerminalActsOnAndKeepsEverythingElse)
{
    struct Case
    {
        juce::String text, shown;
    };
    const Case cases[] = {
        { "Tevrak 3X MIDI", "Tevrak 3X MIDI" },
        { utf8 ("\xD0\x9A\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB8 \xE9\x8D\xB5\xE7\x9B\xA4 "
                "\xD9\x85\xD9\x81\xD8\xAA\xD8\xA7\xD8\xAD"),
          utf8 ("\xD0\x9A\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB8 \xE9\x8D\xB5\xE7\x9B\xA4 "
                "\xD9\x85\xD9\x81\xD8\xAA\xD8\xA7\xD8\xAD") },
        { "a\x1b[2Jb", "a\\u001b[2Jb" },
        { "one\ntwo", "one\\ntwo" },
        { "one\rtwo", "one\\rtwo" },
        { "tab\there", "tab\\there" },
        { "bell\x07", "bell\\u0007" },
        { "del\x7f", "del\\u007f" },
        { utf8 ("csi\xC2\x9B"
                "2J"),
          "csi\\u009b2J" },                                      // C1 CSI, U+009B
        { utf8 ("c1 \xC2\x80 \xC2\x9F"), "c1 \\u0080 \\u009f" }, // both ends of C1
        { utf8 ("txt.\xE2\x80\xAE"
                "nib"),
          "txt.\\u202enib" },                                      // right-to-left override
        { utf8 ("\xE2\x80\xAA\xE2\x80\xAD"), "\\u202a\\u202d" },   // embedding, override
        { utf8 ("\xE2\x81\xA6x\xE2\x81\xA9"), "\\u2066x\\u2069" }, // isolates
        { utf8 ("\xE2\x80\xA8\xE2\x80\xA9"), "\\u2028\\u2029" },   // line, paragraph separators
        { utf8 ("\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"),
          utf8 ("\\u2029\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA") },
        { "back\\slash", "back\\slash" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (printableText (c.text), c.shown) << c.text;
}

TEST (PrintableText, linesKeepTheirBreaksAndNothingElse)
{
    EXPECT_EQ (printableLines ("No port named \"x\". The ports are:\n  a\x1b[2J\n  b\rc"),
               "No port named \"x\". The ports are:\n  a\\u001b[2J\n  b\\rc");
}
