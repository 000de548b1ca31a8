#include "BoundedFile.h"
#include "platform/Files.h"
#include <cerrno>
#include <cstring>

namespace BoundedFile
{
bool read (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& contents, size_t spareBytes)
{
    contents.reset();
    // Non-blocking, so that opening a FIFO with no writer cannot hang.
    const int fd = Platform::openFile (file.getFullPathName().toRawUTF8(), Platform::readOnly | Platform::nonBlocking);
    if (fd < 0)
        return false;

    Platform::FileFacts info;
    bool ok = Platform::factsOf (fd, info) && info.kind == Platform::FileFacts::Kind::regular && info.size <= maxBytes;

    // Read straight into room for what the file holds now, and a byte more to see it grow: a
    // block grown step by step would be copied at every step.
    size_t used = 0, room = ok ? (size_t) info.size + 1 : 0;
    if (ok)
        contents.setSize (room + spareBytes, false);
    while (ok)
    {
        if (used == room)
        {
            // It grew while it was read: more room, up to a byte past the cap.
            room = (size_t) juce::jmin ((juce::int64) room * 2, maxBytes + 1);
            if (used == room)
            {
                ok = false;
                break;
            }
            contents.setSize (room + spareBytes, false);
        }
        const auto n = Platform::readFile (fd, static_cast<char*> (contents.getData()) + used, room - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ok = n == 0;
            break;
        }
        used += (size_t) n;
        ok = (juce::int64) used <= maxBytes; // a file that grew past the cap
    }
    Platform::closeFile (fd);

    if (ok)
    {
        contents.setSize (used + spareBytes, true);
        if (spareBytes > 0)
            std::memset (static_cast<char*> (contents.getData()) + used, 0, spareBytes);
    }
    else
    {
        contents.reset();
    }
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
    Platform::FileFacts info;
    if (! Platform::factsOf (path.toRawUTF8(), info))
        return errno == ENOENT ? juce::String ("no such file")
                               : "cannot be read (" + juce::String (std::strerror (errno)) + ")";
    if (info.kind == Platform::FileFacts::Kind::folder)
        return "a folder, not a file";
    if (info.kind != Platform::FileFacts::Kind::regular)
        return "not a regular file";
    if (info.size > maxBytes)
        return "over " + sizeText (maxBytes);
    const int fd = Platform::openFile (path.toRawUTF8(), Platform::readOnly | Platform::nonBlocking);
    if (fd < 0)
        return "cannot be read (" + juce::String (std::strerror (errno)) + ")";
    Platform::closeFile (fd);
    return "cannot be read whole";
}
} // namespace BoundedFile
