#pragma once

#include "model/DeviceImage.h"
#include "ports/Wire.h"
#include <vector>

// The messages of a mapping transfer, as bytes.
namespace MappingMessages
{
using Wire::attention;
using Wire::Bytes;
using Wire::fromMidi;
using Wire::nibbleByte;
using Wire::toHex;
using Wire::toMidi;

constexpr int numDataBytes = numStreamBytes;

// System exclusive: names the product and the mode whose mapping follows.
Bytes modeSelect (int productId, int modeIndex);

// Note on, channel 15, note 127, velocity 127; ends the transfer.
Bytes end();

// The 152 image bytes in the order the controller expects them.
std::array<juce::uint8, numDataBytes> dataStream (const DeviceImage& image);
} // namespace MappingMessages
