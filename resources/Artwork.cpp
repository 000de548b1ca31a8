#include "Artwork.h"
#include "BinaryData.h"
#include "base/KeyboardModels.h"

namespace Artwork
{
namespace
{
juce::Image picture (const char* fileName)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (juce::String (BinaryData::originalFilenames[i]) == fileName)
        {
            int size = 0;
            const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            return juce::ImageCache::getFromMemory (data, size);
        }
    }
    jassertfalse;
    return {};
}
} // namespace

juce::Image keyboardImage (int modelIndex)
{
    return picture (keyboardModels[(size_t) juce::jlimit (0, numKeyboardModels - 1, modelIndex)].picture);
}

juce::Image banner() { return picture ("prod.png"); }
juce::Image logo() { return picture ("logo.png"); }
} // namespace Artwork
