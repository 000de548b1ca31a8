#pragma once

#include <juce_core/juce_core.h>

// Runs the wizard's firmware transfer into an emulated unit that answers at once and
// returns every MIDI message it received, in order. An image that reads as text is refused
// unless takeText.
juce::Result dumpFirmwareTransfer (const juce::File& image, int productId, bool takeText, juce::StringArray& messages);
