#pragma once

#include <juce_core/juce_core.h>

// Folders of the user's own, as the XDG base directory rules name them. Only absolute
// settings of the variables count.
namespace UserFolders
{
inline juce::File fromVariable (const char* name, const juce::String& fallback)
{
    const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    return juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File (fallback);
}

// $XDG_CONFIG_HOME, else ~/.config.
inline juce::File config() { return fromVariable ("XDG_CONFIG_HOME", "~/.config"); }

// $XDG_CACHE_HOME, else ~/.cache.
inline juce::File cache() { return fromVariable ("XDG_CACHE_HOME", "~/.cache"); }

// The program's settings folder inside config().
inline juce::File settingsFolder() { return config().getChildFile ("ZelvorAudio/Tevx"); }
} // namespace UserFolders
