#include "BoundedFile.h"
#include <cerrno>
#include <cstring>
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
    out.flush();

    if (! ok)
        contents.reset();
    return ok;
}

juce::String sizeText (juce::int64 bytes)
{
    constexpr juce::int64 kib = 1024, mib = 1024 * kib;
    if (bytes >= mib && bytes % mib == 0)
        return juce::String (bytes / mib) + " MiB";
    if (bytes >= kib && bytes % kib == 0)
        return juce::String (bytes / kib) + " KiB";
    return juce::String (bytes) + " bytes";
}

juce::String whyNotRead (const juce::File& file, juce::int64 maxBytes)
{
    const auto path = file.getFullPathName();
    struct stat info = {};
    if (::stat (path.toRawUTF8(), &info) != 0)
        return errno == ENOENT ? juce::String ("no such file")
                               : "cannot be read (" + juce::String (std::strerror (errno)) + ")";
    if (S_ISDIR (info.st_mode))
        return "a folder, not a file";
    if (! S_ISREG (info.st_mode))
        return "not a regular file";
    if ((juce::int64) info.st_size > maxBytes)
        return "over " + sizeText (maxBytes);
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "cannot be read (" + juce::String (std::strerror (errno)) + ")";
    ::close (fd);
    return "cannot be read whole";
}
} // namespace BoundedFile
