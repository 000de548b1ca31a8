#pragma once

#include <juce_core/juce_core.h>

// XML from outside (mapping files, the firmware catalogue) is checked here before any
// parser sees it.
namespace SafeXml
{
// Real documents are a few kilobytes and three elements deep; anything far beyond that
// is refused.
inline constexpr juce::int64 maxBytes = 1024 * 1024;
inline constexpr int maxElementDepth = 16;

// True when the text is within the size and depth limits and declares no DTD.
bool isSafeToParse (const juce::String& text);

// The document's root element; null when the text is unsafe or not well-formed.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
} // namespace SafeXml
