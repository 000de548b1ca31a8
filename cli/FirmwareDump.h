#pragma once

#include <juce_core/juce_core.h>

// Runs the wizard's firmware transfer into an emulated unit that answers at once and
// returns every MIDI message it received, in order.
juce::Result dumpFirmwareTransfer (const juce::File& image, int productId, juce::StringArray& messages);
