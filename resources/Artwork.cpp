#include "Artwork.h"
#include "BinaryData.h"

namespace Artwork
{
juce::Image keyboardImage (int modelIndex)
{
    static const std::pair<const char*, int> pictures[] = {
        { BinaryData::kbd3_png, BinaryData::kbd3_pngSize }, { BinaryData::kbd4_png, BinaryData::kbd4_pngSize },
        { BinaryData::kbd5_png, BinaryData::kbd5_pngSize }, { BinaryData::kbd6_png, BinaryData::kbd6_pngSize },
        { BinaryData::kbd8_png, BinaryData::kbd8_pngSize },
    };
    const auto& picture = pictures[juce::jlimit (0, 4, modelIndex)];
    return juce::ImageCache::getFromMemory (picture.first, picture.second);
}

juce::Image banner() { return juce::ImageCache::getFromMemory (BinaryData::prod_png, BinaryData::prod_pngSize); }
juce::Image logo() { return juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize); }
} // namespace Artwork
