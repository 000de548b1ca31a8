#pragma once

#include <juce_data_structures/juce_data_structures.h>

// XML from outside (mapping files, the firmware catalogue), read by a parser made for
// hostile input. Elements become trees of their tag's type, attributes plain string
// properties; text (unless the limits keep it), comments and processing instructions are skipped. Anything beyond
// the limits, not well-formed, not UTF-8 or carrying a DTD gives an invalid tree.
namespace SafeXml
{
// Real documents are a few kilobytes and three elements deep.
inline constexpr juce::int64 maxBytes = 1024 * 1024;
inline constexpr int maxElementDepth = 16;
inline constexpr int maxAttributes = 64; // on one element
inline constexpr int maxElements = 10000;

struct Limits
{
    juce::int64 bytes = maxBytes;
    int elementDepth = maxElementDepth;
    int attributes = maxAttributes;
    int elements = maxElements;
    // Keep each element's own text as its property "text" (a picture's labels are its text).
    bool text = false;
};

// REASON, when given, says why a document was refused, with its line and column where
// the parser got to.
juce::ValueTree parse (const void* data, size_t numBytes, const Limits& limits = {}, juce::String* reason = nullptr);
juce::ValueTree parse (const juce::MemoryBlock& bytes, const Limits& limits = {}, juce::String* reason = nullptr);

// The parser's library and version, as it reports them ("expat_2.5.0").
juce::String parserVersion();
} // namespace SafeXml
