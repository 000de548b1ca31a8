#pragma once

#include <juce_core/juce_core.h>

// Folders of the user's own, where the operating system keeps them (on Linux as the XDG base
// directory rules name them).
namespace UserFolders
{
// $XDG_CONFIG_HOME, else ~/.config; %APPDATA% on Windows.
juce::File config();

// $XDG_CACHE_HOME, else ~/.cache; %LOCALAPPDATA% on Windows.
juce::File cache();

// The program's settings folder inside config().
juce::File settingsFolder();
} // namespace UserFolders
