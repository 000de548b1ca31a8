#pragma once

#include <juce_core/juce_core.h>

// The program's settings files are JUCE properties files (XML, binary or compressed binary).
// JUCE's own reader hangs on a FIFO and trusts the bytes; this one reads them within limits:
// regular files only, the file and its decompressed content capped, XML through the safe
// reader.
namespace SettingsFile
{
struct Limits
{
    juce::int64 maxFileBytes = 64 * 1024;
    juce::int64 maxContentBytes = 64 * 1024; // after decompression
    int maxValues = 64;
};

// The file's entries. Fails, saying why, for a file that is not a regular file, is over a
// limit, is cut short or is not a properties file. A missing file fails too; callers that
// take a missing file as empty check for it first.
juce::Result read (const juce::File& file, const Limits& limits, juce::StringPairArray& values);

// The entries of a settings file's bytes, within the limits (the file's own cap aside).
juce::Result parse (const juce::MemoryBlock& bytes, const Limits& limits, juce::StringPairArray& values);

// Writes the entries as a compressed binary properties file, atomically.
juce::Result writeCompressed (const juce::File& file, const juce::StringPairArray& values, int newFileMode = 0600);

// Moves a bad file out of the way (never deletes it) and says so once on standard error.
// Returns where it went.
juce::File setAside (const juce::File& file, const juce::String& why);
} // namespace SettingsFile
