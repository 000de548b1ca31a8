#pragma once

#include <juce_core/juce_core.h>

// Paths as the file system reads them. JUCE's File takes ".." by spelling ("a/link/.." is
// "a"), while the system takes it after following the link: a path that holds a link and
// ".." would name another file than the one a shell or an editor opens.
namespace DiskPath
{
// The file PATH names once every symbolic link in it is followed where it stands, ".." taken
// after each link (as realpath does); the last name need not exist, its folder must. Fails
// with the system's words ("No such file or directory", "Too many levels of symbolic links")
// when that folder cannot be reached or the links loop.
juce::Result resolve (const juce::String& path, juce::File& resolved);

// A name given by a user (an argument, a script's string) as an absolute file: relative
// names are taken in FOLDER, and ".." after the links before it, as the system opens it.
juce::File fromUser (const juce::File& folder, const juce::String& name);
} // namespace DiskPath
