#include "Artwork.h"
#include "BinaryData.h"
#include "base/KeyboardModels.h"
#include <map>
#include <mutex>

namespace Artwork
{
namespace
{
juce::Image decode (const char* fileName)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (juce::String (BinaryData::originalFilenames[i]) == fileName)
        {
            int size = 0;
            const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            return juce::ImageFileFormat::loadFrom (data, (size_t) size);
        }
    }
    jassertfalse;
    return {};
}

// The decoded pictures, let go with JUCE's other caches when the program ends.
struct Decoded final : private juce::DeletedAtShutdown
{
    ~Decoded() override { instance = nullptr; }

    std::map<std::string, juce::Image> images;
    static inline Decoded* instance = nullptr;
};

// Held while a picture is decoded, so that a second caller waits for it rather than
// decoding it again.
std::mutex decodedLock;

juce::Image picture (const char* fileName)
{
    const std::lock_guard<std::mutex> hold (decodedLock);
    if (Decoded::instance == nullptr)
        Decoded::instance = new Decoded();
    auto& image = Decoded::instance->images[fileName];
    if (! image.isValid())
        image = decode (fileName);
    return image;
}
} // namespace

juce::Image keyboardImage (int modelIndex)
{
    return picture (keyboardModels[(size_t) juce::jlimit (0, numKeyboardModels - 1, modelIndex)].picture);
}

juce::Image banner() { return picture ("prod.png"); }
juce::Image logo() { return picture ("logo.png"); }

void decodeFirstPictures()
{
    keyboardImage (0);
    banner();
    logo();
}
} // namespace Artwork
