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

// read, failing with why as whyNotRead says it ("cannot be read whole" for a file that changed
// while it was read): the one way every reader of outside files tells its user.
juce::Result readOrWhy (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents,
                        size_t spareBytes = 0);

// Why read would fail for the file, in words that say what to fix: "no such file", "a folder,
// not a file", "not a regular file", "over 1 MiB", "cannot be read (Permission denied)"; empty
// for a regular file within maxBytes that can be opened.
juce::String whyNotRead (const juce::File& file, juce::int64 maxBytes);

// The words for a path that is there but is no file to read or replace.
inline constexpr const char* folderNotFile = "a folder, not a file";
inline constexpr const char* notRegularFile = "not a regular file";

// A content over maxBytes, named by the first size refused where that is a round one: "over
// 1 MiB" for a cap of 1 MiB, "2 MiB or larger" for a cap a byte under 2 MiB.
juce::String tooLarge (juce::int64 maxBytes);

// "1 MiB", "64 KiB", "512 bytes".
juce::String sizeText (juce::int64 bytes);
} // namespace BoundedFile
