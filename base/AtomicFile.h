#pragma once

#include <juce_core/juce_core.h>

// Replaces a file's content so that a crash, a signal or a full disk leaves either the old
// content or the new one whole, never a mix.
namespace AtomicFile
{
// The new content goes to a temporary file in the target's folder, is flushed to disk and
// renamed over the target. A symbolic link is followed: the file it names is written, and
// the link stays. A file with several hard links is written in place, so that every name
// sees the new content, but only after the whole content was written and flushed beside it
// and the room for it reserved. An existing file keeps its permissions; one that is not a
// regular file, or is write-protected, is refused; a new file gets newFileMode less the
// umask. The failure says what went wrong.
juce::Result write (const juce::File& file, const void* data, size_t numBytes, int newFileMode = 0666);

// Removes the temporary files of the writes now under way. Safe in a signal handler: a handler
// that ends the process calls it first, so that no half-written file is left beside a target.
// Where a signal would end the process at once (its default action), the first write installs
// a handler that does so and then ends the process by the same signal.
void removeUnfinished() noexcept;

// Writes all the bytes to an open file, through interrupted calls; false when one fails.
bool writeAll (int fd, const char* data, size_t numBytes);

// Whether an existing file (its path and its st_mode) is one a write leaves alone: no write
// permission for anyone, or none for this process. Root, who could write it anyway, is
// refused as well.
bool isWriteProtected (const juce::String& path, unsigned int mode);
} // namespace AtomicFile
