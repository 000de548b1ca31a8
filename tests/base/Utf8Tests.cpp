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

// The first NUL by line and column (columns count characters), and none in an empty text,
// whose pointer may be null (decode's empty input was once handed so to memchr).
TEST (Utf8, aNulByteIsFoundByItsLineAndColumn)
{
    const struct
    {
        std::string bytes;
        const char* found;
    } cases[] = {
        { std::string ("ab\0", 3), "a NUL byte at line 1, column 3" },
        { std::string ("a\n\xC3\xA9\0", 5), "a NUL byte at line 2, column 2" },
        { "no nul here, but a long line to pass the eight-byte steps", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (nulByteAt (c.bytes.data(), c.bytes.size()), c.found);
    EXPECT_EQ (nulByteAt (nullptr, 0), "");
    EXPECT_TRUE (isValidUtf8 (nullptr, 0));
}
