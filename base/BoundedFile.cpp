/*
 * Reads a whole regular file into memory under a size cap. The file is opened first and judged
 * through its descriptor, then read in chunks until its end or one byte past the cap. Each failure
 * leaves the block empty.
 */
#include "BoundedFile.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BoundedFile
{
bool read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents)
{
    contents.reset();
    // Non-blocking, so that opening a FIFO with no writer cannot hang.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;

    struct stat info = {};
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && (juce::int64) info.st_size <= maxBytes;

    juce::MemoryOutputStream out (contents, false);
    char buffer[16384];
    while (ok)
    {
        // With a cap of 100 the reads total at most 101 bytes: the extra byte is what shows that
        // the file grew after fstat.
        const auto room = maxBytes + 1 - (juce::int64) out.getDataSize();
        const auto n = ::read (fd, buffer, (size_t) juce::jmin ((juce::int64) sizeof (buffer), room));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = n == 0;
            break;
        }
        out.write (buffer, (size_t) n);
        ok = (juce::int64) out.getDataSize() <= maxBytes; // a file that grew past the cap
    }
    ::close (fd);
    // Trims the block, which the stream grows ahead of need, to the bytes written.
    out.flush();

    if (! ok)
        contents.reset();
    return ok;
}
} // namespace BoundedFile
