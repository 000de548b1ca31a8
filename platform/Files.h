#pragma once

#include <juce_core/juce_core.h>
#include <string>

// Files as each operating system reaches them: descriptors, what a name stands for, locks and
// replacement. Paths are UTF-8. A call that fails leaves errno set as the C library does, so
// that every caller says why in the system's own words (std::strerror).
namespace Platform
{
struct FileFacts
{
    enum class Kind
    {
        regular,
        folder,
        link,
        other
    };
    Kind kind = Kind::other;
    juce::int64 size = 0;
    unsigned int mode = 0;  // permission bits, as POSIX numbers them (0644)
    juce::uint64 links = 1; // the names the file has
    juce::uint64 device = 0, identity = 0;

    // Two names of one file, seen through their facts.
    bool isSameFileAs (const FileFacts& other) const noexcept
    {
        return device == other.device && identity == other.identity;
    }
};

// The permission bits that let anyone write.
inline constexpr unsigned int anyoneMayWrite = 0222;

// What a name stands for; followLinks false looks at a symbolic link itself.
bool factsOf (const char* path, FileFacts& facts, bool followLinks = true);
bool factsOf (int fd, FileFacts& facts);

// How openFile opens: one access, and any of the others. Every file is opened in binary mode
// and kept from the programs this one starts.
enum OpenFlags : int
{
    readOnly = 0,
    writeOnly = 1,
    readWrite = 2,
    create = 4,
    exclusive = 8,    // with create: fails when the name exists
    noFollow = 16,    // fails on a symbolic link
    nonBlocking = 32, // a FIFO with no writer cannot hold the open
};

// A descriptor, or -1; newMode is for a file it makes (less the umask).
int openFile (const char* path, int flags, unsigned int newMode = 0600);
bool closeFile (int fd);
// As read and write: the bytes moved, 0 at the end, -1 on a failure (EINTR included).
long long readFile (int fd, void* buffer, size_t numBytes);
long long writeFile (int fd, const void* data, size_t numBytes);
long long readFileAt (int fd, void* buffer, size_t numBytes, juce::int64 offset);
// The content flushed to the disk; syncFileData may leave facts such as times behind.
bool syncFile (int fd);
bool syncFileData (int fd);
bool setFileSize (int fd, juce::int64 numBytes);
// Room for numBytes on the disk, so that writing them cannot stop for a full disk.
bool reserveFileSize (int fd, juce::int64 numBytes);
bool setFileMode (int fd, unsigned int mode);
unsigned int currentUmask();
// Whether this process may write the file.
bool mayWrite (const char* path);

// Safe in a signal handler.
bool removeFile (const char* path) noexcept;
// Puts from in to's place in one step: whoever opens to finds the old file or the new one.
bool replaceFile (const char* from, const char* to);
// Makes a rename or a new file in the folder last through a crash.
void syncFolder (const char* folder);
// Makes a folder only this user may use, where none is.
void makePrivateFolder (const char* path);

enum class Lock
{
    held,
    heldByAnother,
    failed
};
// An exclusive lock on the open file, without waiting; let go when the file is closed.
Lock lockFile (int fd);
// A new file at path, open for writing and locked as lockFile locks, before another program
// can open it by that name; -1 with errno EEXIST when the name is taken, EWOULDBLOCK when
// another locked it first.
int createLockedFile (const char* path, unsigned int newMode);

// The path with every link and "." or ".." taken as the system takes them; the file must exist.
bool realPath (const std::string& path, std::string& real);
// What a symbolic link holds.
bool readLink (const std::string& path, std::string& target);
// Whether a path names its file from the root (a drive's on Windows).
bool isFullPath (const std::string& path);
// Whether a character parts a path's names.
bool isSeparator (char c);
// The folder a path's last name stands in ("." when the path names none), and that name.
void splitPath (const std::string& path, std::string& folder, std::string& name);
std::string joinPath (const std::string& folder, const std::string& name);
} // namespace Platform
