#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The embedded pictures: the keyboard of each model (675 x 174), the product banner
// (220 x 32) and the maker's logo (175 x 51). Each is decoded once, on first use, and kept;
// any thread may ask, so that the start-up can decode them while the display is connected.
namespace Artwork
{
// modelIndex: position in the keyboard-model table.
juce::Image keyboardImage (int modelIndex);
juce::Image banner();
juce::Image logo();

// Decodes the pictures the main window shows first.
void decodeFirstPictures();
} // namespace Artwork
