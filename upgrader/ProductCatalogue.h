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

// The model of the line a mapping sent to this port goes to: the one the port's name names,
// else the one chosen (a port of another product, or one the system names its own way).
int lineProductOfPort (const juce::String& portName, int chosenProductId);

bool isKnownProduct (int productId);

// The file name alone, already lower case and trimmed.
// How the line's firmware files are named for a model ("tevrak_8x_*.bin"); empty for other
// products.
juce::String firmwareFileRule (int productId);

// True when the name is that of another model of the line ("tevrak_3x_..." for a Tevrak 8)
// and not this one's. The wizard takes such a file (any model's file fits the line's check);
// the command line refuses it unless told to.
bool firmwareFileNamesOtherModel (const juce::String& fileName, int productId);

bool firmwareFileMatchesProduct (const juce::String& fileName, int productId);

// The refusal of a file whose name does not fit, with the name the product's firmware has.
juce::String wrongFirmwareText (int productId);
} // namespace zelvor
