#include "ProductCatalogue.h"
#include "PortNameForms.h"
#include "base/KeyboardModels.h"

namespace zelvor
{
namespace
{
// A model's ports read "... Tevrak 3X ...", with any one character after "tevrak".
juce::String portText (const KeyboardModel& model) { return "tevrak?" + juce::String (model.number) + "x"; }
} // namespace

juce::String getProductName (int productId)
{
    const int index = keyboardModelIndexOfProduct (productId);
    return index >= 0 ? keyboardModels[(size_t) index].name : "Unknown";
}

int identifyProduct (const juce::String& portName)
{
    // Order matters: the first model whose pattern matches names the product. Only the
    // Tevrak X line is known; any other product's port is unknown.
    for (const auto& model : keyboardModels)
        if (portNameHolds (portName, portText (model), true))
            return model.productId;
    return unknownProductId;
}

int lineProductOfPort (const juce::String& portName, int chosenProductId)
{
    const int named = identifyProduct (portName);
    return isKeyboardModelProduct (named) ? named : chosenProductId;
}

juce::String firmwareFileRule (int productId)
{
    const int index = keyboardModelIndexOfProduct (productId);
    return index >= 0 ? "tevrak_" + juce::String (keyboardModels[(size_t) index].number) + "x_*.bin" : juce::String();
}

juce::String wrongFirmwareText (int productId)
{
    const int index = keyboardModelIndexOfProduct (productId);
    if (index < 0)
        return "Not the matching firmware!";
    return juce::String ("Not the matching firmware!\nThe firmware of a ") + keyboardModels[(size_t) index].name
           + " is a file named " + firmwareFileRule (productId) + ".";
}

bool firmwareFileNamesOtherModel (const juce::String& fileName, int productId)
{
    auto names = [&fileName] (const KeyboardModel& model) {
        return fileName.matchesWildcard ("*tevrak_" + juce::String (model.number) + "x_*", true);
    };
    const int own = keyboardModelIndexOfProduct (productId);
    if (own < 0 || names (keyboardModels[(size_t) own]))
        return false;
    for (const auto& model : keyboardModels)
        if (names (model))
            return true;
    return false;
}

bool isKnownProduct (int productId) { return productId != unknownProductId; }

bool firmwareFileMatchesProduct (const juce::String& fileName, int productId)
{
    // A file of any model of the line fits every model of the line.
    if (isKeyboardModelProduct (productId))
        return fileName.matchesWildcard ("*tevrak_*x_*", true);

    // Products without file-name patterns accept any file.
    return true;
}
} // namespace zelvor
