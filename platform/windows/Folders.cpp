#include "platform/Folders.h"

namespace Platform
{

juce::File configFolder()
{
    return folderFromVariable ("XDG_CONFIG_HOME",
                               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

juce::File cacheFolder()
{
    return folderFromVariable ("XDG_CACHE_HOME", juce::File::getSpecialLocation (juce::File::windowsLocalAppData));
}

// The user's local application data is the user's alone, by its access list.
juce::File privateFolder()
{
    const auto own = juce::File::getSpecialLocation (juce::File::windowsLocalAppData).getChildFile ("tevrak-x-veltro");
    return own.createDirectory().wasOk() && own.isDirectory() ? own : juce::File();
}
} // namespace Platform
