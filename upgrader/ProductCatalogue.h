#pragma once

#include <juce_core/juce_core.h>

// The maker's products by id: display names, which MIDI port belongs to which product,
// and which firmware file may be written into which product.
namespace zelvor
{
constexpr int unknownProductId = 2000;

juce::String getProductName (int productId);

// The product whose MIDI port this is, or unknownProductId.
int identifyProduct (const juce::String& portName);

bool isKnownProduct (int productId);

// The file name alone, already lower case and trimmed.
bool firmwareFileMatchesProduct (const juce::String& fileName, int productId);
} // namespace zelvor
