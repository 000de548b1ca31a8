#include "PrintableText.h"
#include "Utf8.h"
#include <string>

namespace
{
bool needsEscape (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) // C0, DEL and C1, ESC and CSI among them
           || c == 0x2028 || c == 0x2029        // line and paragraph separators
           || (c >= 0x202A && c <= 0x202E)      // embeddings and overrides
           || (c >= 0x2066 && c <= 0x2069);     // isolates
}
} // namespace

juce::String printableText (const juce::String& text)
{
    // A JUCE string measures itself on every append: the text is built where appending is cheap.
    std::string out;
    out.reserve (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (needsEscape (c))
            appendUnicodeEscape (out, (unsigned int) c);
        else
            appendUtf8 (out, (unsigned int) c);
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

juce::String printableLines (const juce::String& text)
{
    // Only "\n" splits, so the "\r" of a CRLF ending stays in its line and shows as \r.
    auto lines = juce::StringArray::fromTokens (text, "\n", {});
    for (auto& line : lines)
        line = printableText (line);
    return lines.joinIntoString ("\n");
}
