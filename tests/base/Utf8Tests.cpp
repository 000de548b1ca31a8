#include "base/Utf8.h"
#include <gtest/gtest.h>
#include <string>

TEST (Utf8, onlyStrictUtf8IsValid)
{
    struct Case
    {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        { "", true },
        { "plain --model 3", true },
        { "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB9", true }, // two, three and four bytes
        { "\xEF\xBF\xBF", true },                              // U+FFFF
        { "\xF4\x8F\xBF\xBF", true },                          // U+10FFFF
        { "\xFB", false },                                     // no such lead byte
        { "\xFF", false },
        { "\x80", false },             // a continuation alone
        { "\xC3", false },             // cut
        { "\xE2\x82", false },         // cut
        { "\xC0\xAF", false },         // overlong "/"
        { "\xE0\x80\xAF", false },     // overlong
        { "\xF0\x80\x80\xAF", false }, // overlong
        { "\xED\xA0\x80", false },     // a surrogate
        { "\xF4\x90\x80\x80", false }, // beyond U+10FFFF
        { "\xC3(", false },            // a lead without its continuation
    };
    for (const auto& c : cases)
        EXPECT_EQ (isValidUtf8 (c.bytes.data(), c.bytes.size()), c.valid) << c.bytes;
}
