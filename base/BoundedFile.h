#pragma once

#include <juce_core/juce_core.h>

// Reads a file from outside with a cap: only regular files are read (a FIFO, a device or
// a folder fails at once) and at most maxBytes + 1 bytes are read, so a file over the
// cap fails without being read whole. False when the file cannot be read in full or is
// larger than maxBytes.
namespace BoundedFile
{
// spareBytes: that many zero bytes follow the content, for a reader that looks a little past
// its end; the content is then the block less them.
bool read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents, size_t spareBytes = 0);

// Why read fails for the file, in words that say what to fix: "no such file", "a folder, not
// a file", "not a regular file", "over 1 MiB", "cannot be read (Permission denied)".
juce::String whyNotRead (const juce::File& file, juce::int64 maxBytes);

// "1 MiB", "64 KiB", "512 bytes".
juce::String sizeText (juce::int64 bytes);
} // namespace BoundedFile
