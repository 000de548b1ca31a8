/*
 * Checks the JSON text that Json writes, both against exact strings and by having JUCE read it
 * back.
 */
#include "base/Json.h"
#include <gtest/gtest.h>

TEST (Json, escapesEveryControlCharacterAsJsonRequires)
{
    juce::String text;
    // Starts at 1 because a zero would end the juce::String.
    for (juce::juce_wchar c = 1; c < 0x20; ++c)
        text += juce::String::charToString (c);
    text += juce::String::charToString (0x7F) + "\"\\/ é";

    const auto json = Json::quoted (text);
    for (auto p = json.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        EXPECT_TRUE (c >= 0x20 && c != 0x7F) << "raw control character " << (int) c;
    }
    EXPECT_TRUE (json.contains ("\\u0007"));
    EXPECT_TRUE (json.contains ("\\u000b"));
    // JSON would allow U+007F to stand raw; here it must be escaped as well.
    EXPECT_TRUE (json.contains ("\\u007f"));
    EXPECT_TRUE (json.contains ("\\t\\n"));
    EXPECT_TRUE (json.endsWith ("\\\"\\\\/ é\""));
    EXPECT_EQ (juce::JSON::fromString (json), juce::var (text)) << "reads back as the same text";
}

TEST (Json, writesValuesOfEveryKindOnOneLine)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("b", 1);
    object->setProperty ("a", juce::Array<juce::var> { true, false, juce::var(), 1.5, (juce::int64) 1 << 40 });
    object->setProperty ("s", "x");
    // Keys keep the order they were set in, b before a, and 1 << 40 comes out in full digits,
    // beyond 32 bits.
    EXPECT_EQ (Json::write (juce::var (object)), "{\"b\":1,\"a\":[true,false,null,1.5,1099511627776],\"s\":\"x\"}");
    // JSON has no number for infinity.
    EXPECT_EQ (Json::write (std::numeric_limits<double>::infinity()), "null");
}
