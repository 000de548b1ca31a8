#include "AtomicFile.h"
#include "DiskPath.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile
{
namespace
{
juce::Result failure (const juce::File& file, const juce::String& what)
{
    return juce::Result::fail (file.getFullPathName() + ": " + what);
}

juce::String lastError() { return juce::String (std::strerror (errno)); }

mode_t currentUmask()
{
    const auto mask = ::umask (022);
    ::umask (mask);
    return mask;
}

void syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}

// Writes the whole content into an existing file, for files whose other names must see it.
bool writeInPlace (const juce::File& target, const char* data, size_t numBytes)
{
    const int fd = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Reserving the room first means the write below cannot stop half way for a full disk.
    bool ok = numBytes == 0 || ::posix_fallocate (fd, 0, (off_t) numBytes) == 0;
    ok = ok && writeAll (fd, data, numBytes) && ::ftruncate (fd, (off_t) numBytes) == 0 && ::fsync (fd) == 0;
    return ::close (fd) == 0 && ok;
}

} // namespace

bool writeAll (int fd, const char* data, size_t numBytes)
{
    while (numBytes > 0)
    {
        const auto n = ::write (fd, data, numBytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        numBytes -= (size_t) n;
    }
    return true;
}

bool isWriteProtected (const juce::String& path, unsigned int mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access (path.toRawUTF8(), W_OK) != 0;
}

juce::Result write (const juce::File& file, const void* data, size_t numBytes, int newFileMode)
{
    // The file the system would open: a link is followed where it stands.
    juce::File target;
    if (const auto resolved = DiskPath::resolve (file.getFullPathName(), target); resolved.failed())
        return failure (file, "cannot create a file in its folder (" + resolved.getErrorMessage() + ")");
    const auto targetPath = target.getFullPathName();

    struct stat existing = {};
    const bool replacing = ::lstat (targetPath.toRawUTF8(), &existing) == 0;
    if (replacing && ! S_ISREG (existing.st_mode))
        return failure (file, "not a regular file");
    if (replacing && isWriteProtected (targetPath, existing.st_mode))
        return failure (file, "write-protected");

    const auto folder = target.getParentDirectory();
    auto pattern = (folder.getChildFile ("." + target.getFileName() + ".XXXXXX").getFullPathName()).toStdString();
    const int fd = ::mkstemp (pattern.data());
    if (fd < 0)
        return failure (file, "cannot create a file in its folder (" + lastError() + ")");
    const juce::File temp { juce::String (pattern.c_str()) };
    bool keepTemp = false;
    const juce::ScopeGuard removeTemp { [&] {
        if (! keepTemp)
            ::unlink (pattern.c_str());
    } };

    const auto mode = replacing ? (existing.st_mode & 07777) : ((mode_t) newFileMode & ~currentUmask());
    // The reason is the one of the call that failed.
    bool ok = writeAll (fd, static_cast<const char*> (data), numBytes) && ::fchmod (fd, mode) == 0 && ::fsync (fd) == 0;
    const auto error = ok ? juce::String() : lastError();
    if (::close (fd) != 0 && ok)
        return failure (file, "could not write the whole content (" + lastError() + ")");
    if (! ok)
        return failure (file, "could not write the whole content (" + error + ")");

    if (replacing && existing.st_nlink > 1)
    {
        if (! writeInPlace (target, static_cast<const char*> (data), numBytes))
        {
            keepTemp = true; // the new content stays whole beside the file
            return failure (file, "could not write in place; the new content is in " + temp.getFullPathName());
        }
        return juce::Result::ok();
    }

    if (::rename (pattern.c_str(), targetPath.toRawUTF8()) != 0)
        return failure (file, "could not replace the file (" + lastError() + ")");
    keepTemp = true; // renamed: nothing left to remove
    syncFolder (folder);
    return juce::Result::ok();
}
} // namespace AtomicFile
