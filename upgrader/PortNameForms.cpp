#include "PortNameForms.h"

namespace zelvor
{
namespace
{
bool sameCharacter (juce::juce_wchar a, juce::juce_wchar b, bool ignoreCase)
{
    return b == '?' || a == b
           || (ignoreCase && juce::CharacterFunctions::toLowerCase (a) == juce::CharacterFunctions::toLowerCase (b));
}

// Whether text's first `length` characters stand in name at `start`.
bool holdsAt (const juce::String& name, int start, const juce::String& text, int length, bool ignoreCase)
{
    for (int i = 0; i < length; ++i)
        if (! sameCharacter (name[start + i], text[i], ignoreCase))
            return false;
    return true;
}
} // namespace

juce::String withoutPortNumber (const juce::String& name)
{
    int digits = 0;
    while (juce::CharacterFunctions::isDigit (name[digits]))
        ++digits;
    return digits > 0 && name.substring (digits).startsWith ("- ") ? name.substring (digits + 2) : name;
}

bool portNameHolds (const juce::String& name, const juce::String& text, bool ignoreCase)
{
    const auto bare = withoutPortNumber (name);
    const auto length = text.length();
    for (int start = 0; start + length <= bare.length(); ++start)
        if (holdsAt (bare, start, text, length, ignoreCase))
            return true;

    // Cut by Windows: the name's end is the text's start, reaching into its last word (into
    // its last character, for a text of one word).
    if (name.length() != longestWindowsPortName || length < 2)
        return false;
    const int lastWord = text.lastIndexOfChar (' ') + 1;
    const int fewest = lastWord > 0 ? lastWord + 1 : length - 1;
    for (int seen = fewest; seen < length && seen <= bare.length(); ++seen)
        if (holdsAt (bare, bare.length() - seen, text, seen, ignoreCase))
            return true;
    return false;
}
} // namespace zelvor
