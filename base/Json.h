#pragma once

#include <juce_core/juce_core.h>

// JSON text as RFC 8259 has it. JUCE's writer puts out "\a" for BEL, which is not JSON; this
// one escapes every control character.
namespace Json
{
// A string as a JSON string, quotes included.
juce::String quoted (const juce::String& text);

// A value on one line: objects (DynamicObject, keys in their order), arrays, strings, numbers,
// booleans and null (void, undefined, NaN and infinities).
juce::String write (const juce::var& value);
} // namespace Json
