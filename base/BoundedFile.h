#pragma once

#include <juce_core/juce_core.h>

// Reads a file from outside with a cap: only regular files are read (a FIFO, a device or
// a folder fails at once) and at most maxBytes + 1 bytes are read, so a file over the
// cap fails without being read whole. False when the file cannot be read in full or is
// larger than maxBytes.
namespace BoundedFile
{
bool read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents);
} // namespace BoundedFile
