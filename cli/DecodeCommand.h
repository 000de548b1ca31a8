#pragma once

#include <juce_core/juce_core.h>
#include <iosfwd>

class Reporter;

// What a controller takes from a stream of MIDI messages in dump's format (one message per
// line, hex bytes): the exit code, 0 only for one complete, valid mapping transfer. The reporter
// prints text or one JSON document.
int runDecode (const juce::MemoryBlock& text, Reporter& reporter);
// The same, reported as text, or with json as JSON, on out.
int runDecode (const juce::MemoryBlock& text, bool json, std::ostream& out);

// The largest stream read: a transfer is under 1 000 lines of 9 characters.
inline constexpr juce::int64 maxDecodeInputBytes = 1024 * 1024;
