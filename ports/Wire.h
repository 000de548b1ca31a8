#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

// What the mapping transfer and the firmware transfer both put on the wire.
namespace Wire
{
using Bytes = std::vector<juce::uint8>;

// Pitch bend on channel 16 at its maximum: frames the mapping transfer and precedes every
// command to the upgrader.
Bytes attention();

// One data byte as note on, channel 16: note = high nibble, velocity = low nibble.
Bytes nibbleByte (juce::uint8 byte);

juce::MidiMessage toMidi (const Bytes& bytes);
Bytes fromMidi (const juce::MidiMessage& message);

// Upper-case hex bytes separated by single spaces, as the command-line tool prints them.
juce::String toHex (const Bytes& bytes);
} // namespace Wire
