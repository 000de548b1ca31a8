#pragma once

#include "DeviceImage.h"
#include "base/KeyboardModels.h"
#include <juce_data_structures/juce_data_structures.h>

// The editor's session: the eleven mode trees, the selected mode and whether the editor listens
// to the unit (both on the modes tree), the device image, the keyboard model and the folder Load
// and Save last used, kept in the settings file at every quit and put back at the next start, so
// that the first Send after a start sends what the last run would have sent.
namespace Session
{
// What the user chose besides the mapping. A session written before these were kept has
// none: it starts with these defaults.
struct Choices
{
    int productId = defaultKeyboardModel.productId;
    juce::File folder; // where the Load and Save choosers open; none at first

    bool operator== (const Choices& other) const { return productId == other.productId && folder == other.folder; }
    bool operator!= (const Choices& other) const { return ! operator== (other); }
};

struct State
{
    juce::ValueTree modes;
    DeviceImage::Contents image;
    Choices choices;
};

// Writes the settings file (a properties file with "modes", "image", "session", "model" and
// "folder") atomically.
juce::Result save (const juce::File& file, const State& state);

// Reads the settings file within its limits. Fails, saying why, for a file that cannot be
// read safely or holds no whole session: the modes must be the eleven maps, each once, and
// the image must be whole.
juce::Result load (const juce::File& file, State& state);

// The same for the file's bytes.
juce::Result parse (const juce::MemoryBlock& bytes, State& state);

// The largest settings file read, and its content once decompressed: eleven mapping files at
// their largest, and the image.
inline constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;
inline constexpr juce::int64 maxContentBytes = 16 * 1024 * 1024;
} // namespace Session
