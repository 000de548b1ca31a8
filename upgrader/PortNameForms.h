#pragma once

#include <juce_core/juce_core.h>

// The forms a system gives a unit's MIDI port name. Windows keeps at most 31 characters of
// a name and numbers the second and later ports of one name ("2- Tevrak 3X MIDI"): a unit
// is the same unit under every number, and a name cut short still names it when the cut
// leaves all of the telling text but some of its last word (but its last character, for a
// text of one word).
namespace zelvor
{
// The most characters Windows keeps of a port name.
inline constexpr int longestWindowsPortName = 31;

// The name without the number Windows puts before it ("2- "); the name itself otherwise.
juce::String withoutPortNumber (const juce::String& name);

// Whether the port name holds the text (a '?' in it stands for any one character), apart from
// a number before the name and past a cut of a name at 31 characters, as above.
bool portNameHolds (const juce::String& name, const juce::String& text, bool ignoreCase);
} // namespace zelvor
