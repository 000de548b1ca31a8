#pragma once

#include "model/DeviceImage.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

// The messages of a mapping transfer, as bytes.
namespace MappingMessages
{
using Bytes = std::vector<juce::uint8>;

constexpr int numDataBytes = 152;

// System exclusive: names the product and the mode whose mapping follows.
Bytes modeSelect (int productId, int modeIndex);

// Pitch bend on channel 16 at its maximum; opens and closes the data stream.
Bytes attention();

// Note on, channel 15, note 127, velocity 127; ends the transfer.
Bytes end();

// One data byte as note on, channel 16: note = high nibble, velocity = low nibble.
Bytes nibbleByte (juce::uint8 byte);

// The 152 image bytes in the order the controller expects them.
std::array<juce::uint8, numDataBytes> dataStream (const DeviceImage& image);

juce::MidiMessage toMidi (const Bytes& bytes);
Bytes fromMidi (const juce::MidiMessage& message);

// Upper-case hex bytes separated by single spaces, as the command-line tool prints them.
juce::String toHex (const Bytes& bytes);
} // namespace MappingMessages
