/*
 * Passes on the platform layer's folders and places the settings folder below the configuration
 * one.
 */
#include "UserFolders.h"
#include "platform/Folders.h"

namespace UserFolders
{
juce::File config() { return Platform::configFolder(); }

juce::File cache() { return Platform::cacheFolder(); }

juce::File settingsFolder() { return config().getChildFile ("ZelvorAudio/Tevx"); }
} // namespace UserFolders
