#include "SafeXml.h"

namespace SafeXml
{
namespace
{
// Skips to just past the terminator; false when the text ends first.
bool skipPast (juce::String::CharPointerType& p, const char* terminator)
{
    const auto length = (int) strlen (terminator);
    for (; ! p.isEmpty(); ++p)
    {
        if (p.compareUpTo (juce::CharPointer_ASCII (terminator), length) == 0)
        {
            p += length;
            return true;
        }
    }
    return false;
}

bool startsWith (juce::String::CharPointerType p, const char* prefix)
{
    return p.compareUpTo (juce::CharPointer_ASCII (prefix), (int) strlen (prefix)) == 0;
}
} // namespace

bool isSafeToParse (const juce::String& text)
{
    if ((juce::int64) text.getNumBytesAsUTF8() > maxBytes)
        return false;

    // The parser recurses once per nesting level and expands DTD entities recursively,
    // so both are bounded here; mapping files never carry a DTD.
    int depth = 0;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith (p, "<!--"))
        {
            if (! skipPast (p, "-->"))
                return true; // unterminated: the parser rejects it
        }
        else if (startsWith (p, "<![CDATA["))
        {
            if (! skipPast (p, "]]>"))
                return true;
        }
        else if (startsWith (p, "<?"))
        {
            if (! skipPast (p, "?>"))
                return true;
        }
        else if (startsWith (p, "<!"))
        {
            return false; // DOCTYPE, ENTITY and the like
        }
        else if (startsWith (p, "</"))
        {
            --depth;
            if (! skipPast (p, ">"))
                return true;
        }
        else
        {
            // An element start: find its end, minding quoted attribute values.
            juce::juce_wchar quote = 0, previous = 0;
            ++p;
            for (; ! p.isEmpty(); ++p)
            {
                const auto c = *p;
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
                previous = c;
            }

            if (p.isEmpty())
                return true;

            ++p;
            if (previous != '/' && ++depth > maxElementDepth)
                return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (text.isEmpty() || ! isSafeToParse (text))
        return {};
    return juce::XmlDocument::parse (text);
}
} // namespace SafeXml
