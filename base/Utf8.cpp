/*
 * Checks and produces UTF-8, and finds NUL bytes in text. Both argumentsFromUtf8 forms put every
 * argument through isValidUtf8 before JUCE decodes it, the vector form by way of the argv form.
 * The append functions extend the caller's string and take the code point as given, without
 * checking it.
 */
#include "Utf8.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

bool isValidUtf8 (const char* text, std::size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*> (text);
    const auto* end = p + size;
    while (p < end)
    {
        // Eight ASCII bytes at once: most text is ASCII, and this keeps long files quick.
        while (end - p >= 8)
        {
            std::uint64_t word;
            // Copied because p may not be aligned for a 64-bit read.
            std::memcpy (&word, p, sizeof (word));
            if ((word & 0x8080808080808080ull) != 0)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned lead = *p++;
        if (lead < 0x80)
            continue;

        int extra = 0;
        // Only the second byte's range ever narrows. E0 80 80 is refused since 0x80 lies below
        // 0xA0, while E0 A0 80 (U+0800) passes.
        unsigned lowestSecond = 0x80, highestSecond = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            extra = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            extra = 3;
        else
            return false; // a continuation byte, an overlong two-byte lead or beyond U+10FFFF

        if (lead == 0xE0)
            lowestSecond = 0xA0; // overlong
        else if (lead == 0xED)
            highestSecond = 0x9F; // surrogates
        else if (lead == 0xF0)
            lowestSecond = 0x90; // overlong
        else if (lead == 0xF4)
            highestSecond = 0x8F; // beyond U+10FFFF

        // The length test comes first and keeps *p and the p[i] below inside the text.
        if (end - p < extra || *p < lowestSecond || *p > highestSecond)
            return false;
        for (int i = 1; i < extra; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += extra;
    }
    return true;
}

std::string nulByteAt (const char* bytes, std::size_t size)
{
    // memchr may not be handed the null pointer of an empty text.
    const auto* nul = size == 0 ? nullptr : static_cast<const char*> (std::memchr (bytes, 0, size));
    if (nul == nullptr)
        return {};
    int line = 1, column = 1;
    for (std::size_t i = 0; i < size; ++i)
    {
        const auto c = (unsigned char) bytes[i];
        if (c == 0)
            return "a NUL byte at line " + std::to_string (line) + ", column " + std::to_string (column);
        if (c == '\n')
            line++, column = 1;
        else if ((c & 0xC0) != 0x80)
            ++column;
    }
    return {};
}

void appendUnicodeEscape (std::string& out, unsigned int codePoint)
{
    // Large enough for the longest case: two characters, eight hex digits and the terminator.
    char buffer[16];
    const int n = std::snprintf (buffer, sizeof (buffer), "\\u%04x", codePoint);
    out.append (buffer, (size_t) n);
}

void appendUtf8 (std::string& out, unsigned int c)
{
    if (c < 0x80)
    {
        out += (char) c;
        return;
    }
    char bytes[4];
    size_t n = 0;
    // The lead byte carries the top bits and each later byte six more: U+20AC becomes E2 82 AC.
    if (c < 0x800)
        bytes[n++] = (char) (0xC0 | (c >> 6));
    else
    {
        if (c < 0x10000)
            bytes[n++] = (char) (0xE0 | (c >> 12));
        else
        {
            bytes[n++] = (char) (0xF0 | (c >> 18));
            bytes[n++] = (char) (0x80 | ((c >> 12) & 0x3F));
        }
        bytes[n++] = (char) (0x80 | ((c >> 6) & 0x3F));
    }
    bytes[n++] = (char) (0x80 | (c & 0x3F));
    out.append (bytes, n);
}

bool argumentsFromUtf8 (int argc, const char* const* argv, juce::StringArray& args)
{
    args.clear();
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i] == nullptr || ! isValidUtf8 (argv[i], std::strlen (argv[i])))
        {
            args.clear();
            return false;
        }
        args.add (juce::CharPointer_UTF8 (argv[i]));
    }
    return true;
}

bool argumentsFromUtf8 (const std::vector<std::string>& arguments, juce::StringArray& args)
{
    // The empty first entry stands where the program's name would be, which the argv form skips.
    // The pointers refer into arguments and are used only during this call.
    std::vector<const char*> argv { "" };
    for (const auto& argument : arguments)
        argv.push_back (argument.c_str());
    return argumentsFromUtf8 ((int) argv.size(), argv.data(), args);
}
