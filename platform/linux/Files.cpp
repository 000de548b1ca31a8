/*
 * Thin POSIX versions of file facts, reading, writing, flushing, locking and path handling for the
 * rest of the program. Both factsOf overloads end in one fill, and openFile maps the program's own
 * flags to those of open. createLockedFile is the one longer path: it joins splitPath, joinPath,
 * setFileMode and lockFile so that a new file appears already locked, and falls back to
 * createThenLock where that cannot be done. A descriptor returned here belongs to the caller, who
 * ends it with closeFile.
 */
#include "platform/Files.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef O_BINARY
#define O_BINARY 0 // no text mode to leave here
#endif

namespace Platform
{
namespace
{
void fill (const struct stat& info, FileFacts& facts)
{
    // A link can show up only through lstat, so only when the caller asked not to follow links.
    facts.kind = S_ISREG (info.st_mode)   ? FileFacts::Kind::regular
                 : S_ISDIR (info.st_mode) ? FileFacts::Kind::folder
                 : S_ISLNK (info.st_mode) ? FileFacts::Kind::link
                                          : FileFacts::Kind::other;
    facts.size = (juce::int64) info.st_size;
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type, which
    // kind already holds.
    facts.mode = (unsigned int) (info.st_mode & 07777);
    facts.links = (juce::uint64) info.st_nlink;
    // An inode number is unique only within its device, so the two must be compared together.
    facts.device = (juce::uint64) info.st_dev;
    facts.identity = (juce::uint64) info.st_ino;
}
} // namespace

bool factsOf (const char* path, FileFacts& facts, bool followLinks)
{
    struct stat info = {};
    // On failure facts stays as the caller had it.
    if ((followLinks ? ::stat (path, &info) : ::lstat (path, &info)) != 0)
        return false;
    fill (info, facts);
    return true;
}

bool factsOf (int fd, FileFacts& facts)
{
    struct stat info = {};
    if (::fstat (fd, &info) != 0)
        return false;
    fill (info, facts);
    return true;
}

int openFile (const char* path, int flags, unsigned int newMode)
{
    // readWrite wins over writeOnly, and neither of them means read-only.
    const int access = (flags & readWrite) != 0 ? O_RDWR : (flags & writeOnly) != 0 ? O_WRONLY : O_RDONLY;
    const int options = ((flags & create) != 0 ? O_CREAT : 0) | ((flags & exclusive) != 0 ? O_EXCL : 0)
                        | ((flags & noFollow) != 0 ? O_NOFOLLOW : 0) | ((flags & nonBlocking) != 0 ? O_NONBLOCK : 0);
    // newMode counts only when a file is created, and the kernel then takes the umask out of it.
    // O_CLOEXEC keeps the descriptor from programs started later.
    return ::open (path, access | options | O_BINARY | O_CLOEXEC, (mode_t) newMode);
}

bool closeFile (int fd) { return ::close (fd) == 0; }

// May give fewer bytes than asked for; 0 is the end of the file and -1 a failure.
long long readFile (int fd, void* buffer, size_t numBytes) { return (long long) ::read (fd, buffer, numBytes); }

long long writeFile (int fd, const void* data, size_t numBytes) { return (long long) ::write (fd, data, numBytes); }

long long readFileAt (int fd, void* buffer, size_t numBytes, juce::int64 offset)
{
    return (long long) ::pread (fd, buffer, numBytes, (off_t) offset);
}

bool syncFile (int fd) { return ::fsync (fd) == 0; }

bool syncFileData (int fd) { return ::fdatasync (fd) == 0; }

bool setFileSize (int fd, juce::int64 numBytes) { return ::ftruncate (fd, (off_t) numBytes) == 0; }

// Grows a shorter file but never shrinks a longer one. The call returns its error number instead
// of setting errno.
bool reserveFileSize (int fd, juce::int64 numBytes) { return ::posix_fallocate (fd, 0, (off_t) numBytes) == 0; }

bool setFileMode (int fd, unsigned int mode) { return ::fchmod (fd, (mode_t) mode) == 0; }

unsigned int currentUmask()
{
    // The mask can only be read by setting another, so the old one is put back at once.
    const auto mask = ::umask (022);
    ::umask (mask);
    return (unsigned int) mask;
}

bool mayWrite (const char* path) { return ::access (path, W_OK) == 0; }

bool removeFile (const char* path) noexcept { return ::unlink (path) == 0; }

bool replaceFile (const char* from, const char* to) { return ::rename (from, to) == 0; }

void syncFolder (const char* folder)
{
    // Flushing the folder itself is what makes a new or renamed entry in it last through a crash.
    const int fd = ::open (folder, O_RDONLY | O_DIRECTORY | O_BINARY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}

void makePrivateFolder (const char* path) { ::mkdir (path, 0700); }

Lock lockFile (int fd)
{
    // The lock belongs to this opening of the file, so a second open of it is refused even within
    // one process.
    if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
        return Lock::held;
    return errno == EWOULDBLOCK ? Lock::heldByAnother : Lock::failed;
}

namespace
{
// Made in place, then locked: another may open it between the two.
int createThenLock (const char* path, unsigned int newMode)
{
    const int fd = openFile (path, writeOnly | create | exclusive, newMode);
    if (fd < 0 || lockFile (fd) == Lock::held)
        return fd;
    // Whoever locked the empty file refused it: it is ours to take away.
    ::unlink (path);
    ::close (fd);
    // Set last, since unlink and close may change errno.
    errno = EWOULDBLOCK;
    return -1;
}
} // namespace

int createLockedFile (const char* path, unsigned int newMode)
{
    // Made and locked under a name of its own beside it, then linked in: the name shows a
    // locked file or none, and the link fails if a file took the name meanwhile.
    std::string folder, name;
    splitPath (path, folder, name);
    // "/a/log" becomes "/a/.log.XXXXXX", and mkostemp writes the name it chose over the X's in
    // place.
    auto made = joinPath (folder, "." + name + ".XXXXXX");
    const int fd = ::mkostemp (made.data(), O_CLOEXEC);
    if (fd < 0)
        return createThenLock (path, newMode);
    int failure = 0;
    // fchmod ignores the umask, so it is taken out by hand: 0666 under 022 gives 0644. link,
    // unlike rename, never replaces an existing file.
    if (! setFileMode (fd, newMode & ~currentUmask()) || lockFile (fd) != Lock::held
        || ::link (made.c_str(), path) != 0)
        failure = errno;
    ::unlink (made.c_str());
    // The lock is on the file and not on its name, so it outlives the removal of the temporary
    // name.
    if (failure == 0)
        return fd;
    ::close (fd);
    if (failure == EEXIST)
        return errno = EEXIST, -1;
    // A file system without hard links, or a name too long for the one beside it.
    return createThenLock (path, newMode);
}

bool realPath (const std::string& path, std::string& real)
{
    // Given no buffer, realpath allocates one that must be freed here; it fails if any part of the
    // path is missing.
    char* found = ::realpath (path.c_str(), nullptr);
    if (found == nullptr)
        return false;
    real = found;
    std::free (found);
    return true;
}

bool readLink (const std::string& path, std::string& target)
{
    std::string buffer (PATH_MAX, '\0');
    const auto n = ::readlink (path.c_str(), buffer.data(), buffer.size());
    // readlink cuts a long target without an error, so a completely filled buffer counts as too
    // long.
    if (n >= 0 && (size_t) n >= buffer.size())
        errno = ENAMETOOLONG;
    if (n <= 0 || (size_t) n >= buffer.size())
        return false;
    target.assign (buffer.data(), (size_t) n);
    return true;
}

bool isFullPath (const std::string& path) { return ! path.empty() && path[0] == '/'; }

bool isSeparator (char c) { return c == '/'; }

void splitPath (const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.find_last_of ('/');
    // "/a/b" gives "/a" and "b", "/b" gives "/" and "b", and a bare "b" gives "." and "b".
    folder = slash == std::string::npos ? std::string (".") : slash == 0 ? std::string ("/") : path.substr (0, slash);
    name = slash == std::string::npos ? path : path.substr (slash + 1);
}

std::string joinPath (const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}
} // namespace Platform
