#pragma once

#include "Corvex.h"

// Reading and writing ".veltroset" setup files: everything the unit keeps in one file. The
// model, the mode it is told to take, and the User Defined map with the keyboard, pedals and
// wheels every mode shares, the map written as a mapping file writes it.
namespace SetupFile
{
namespace Ids
{
inline const juce::Identifier setup { "setup" };
inline const juce::Identifier version { "version" };
inline const juce::Identifier model { "model" };
} // namespace Ids

// The one version of the format this program writes and reads.
inline constexpr int formatVersion = 1;

// "veltroset": a file is a setup by its extension, as the choosers and a file manager tell it.
inline constexpr const char* extension = "veltroset";
bool isSetupFile (const juce::File& file);

// The file a Save Setup of this name writes: ".veltroset" added when the name has no extension.
juce::File withDefaultExtension (const juce::File& chosen);

struct Setup
{
    int productId = 0;
    int modeIndex = 0;
    juce::ValueTree userDefined; // a "map" tree of the User Defined mode, of its own
};

// The setup the file holds; false when it cannot be read (as a mapping file cannot), its root
// is not "setup", or it is not whole: a version other than this program's, a model the line
// lacks, a mode the unit lacks, or anything but one User Defined "map" inside. REASON, when
// given, then says which, in a few words.
bool read (const juce::File& file, Setup& setup, juce::String* reason = nullptr);

// The XML text of a setup as it is saved; empty when it has no User Defined map.
juce::String toFileText (const Setup& setup);

// Which file failed to load and why, as "PATH: reason", read again now that it failed;
// FALLBACK stands in for a reason the reader did not give.
juce::String loadFailure (const juce::File& file, const juce::String& fallback);

// The engine's state as a setup holds it: its model, its current mode, and its User Defined
// map with controls 31 to 35 as the image has them.
Setup ofEngine (const Corvex& engine);

// Writes the engine's setup atomically; a failed write also gives, in why, the file and what
// stopped it.
juce::Result save (const Corvex& engine, const juce::File& file, juce::String* why = nullptr);

// Loads the file into the engine: the User Defined map as a Load of a User Defined mapping
// takes it (its buttons and the shared settings into the image), then the setup's mode is
// selected and its model chosen. Nothing changes when it fails.
juce::Result load (Corvex& engine, const juce::File& file);
} // namespace SetupFile
