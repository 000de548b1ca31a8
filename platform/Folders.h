#pragma once

#include <juce_core/juce_core.h>

// The user's own folders, where each operating system keeps them.
namespace Platform
{
// An absolute path in an environment variable, else the fallback (only absolute settings count).
juce::File folderFromVariable (const char* name, const juce::File& fallback);

// Settings: $XDG_CONFIG_HOME, else ~/.config; %APPDATA% on Windows.
juce::File configFolder();

// What may be made again: $XDG_CACHE_HOME, else ~/.cache; %LOCALAPPDATA% on Windows.
juce::File cacheFolder();

// A folder only this user can write, for the single-instance lock and the notes a later copy
// leaves for the first ($XDG_RUNTIME_DIR, else one made in the cache; the user's own local
// application data on Windows). None when no such folder can be had.
juce::File privateFolder();
} // namespace Platform
