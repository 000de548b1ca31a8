#include "platform/Files.h"
#include "WideText.h"
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace Platform
{
namespace
{
// The volume and the index of an open file: what names one file on NTFS.
void fillIdentity (HANDLE handle, FileFacts& facts)
{
    BY_HANDLE_FILE_INFORMATION information {};
    if (handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle (handle, &information))
    {
        facts.device = information.dwVolumeSerialNumber;
        facts.identity = ((juce::uint64) information.nFileIndexHigh << 32) | information.nFileIndexLow;
        facts.links = information.nNumberOfLinks;
    }
}

void fill (const struct _stat64& info, FileFacts& facts)
{
    facts.kind = (info.st_mode & _S_IFMT) == _S_IFREG   ? FileFacts::Kind::regular
                 : (info.st_mode & _S_IFMT) == _S_IFDIR ? FileFacts::Kind::folder
                                                        : FileFacts::Kind::other;
    facts.size = (juce::int64) info.st_size;
    facts.mode = (unsigned int) (info.st_mode & 0777);
    facts.links = 1;
}
} // namespace

bool factsOf (const char* path, FileFacts& facts, bool)
{
    const auto wide = wideText (path);
    struct _stat64 info = {};
    if (_wstat64 (wide.c_str(), &info) != 0)
        return false;
    fill (info, facts);
    const auto handle = CreateFileW (wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    fillIdentity (handle, facts);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle (handle);
    return true;
}

bool factsOf (int fd, FileFacts& facts)
{
    struct _stat64 info = {};
    if (_fstat64 (fd, &info) != 0)
        return false;
    fill (info, facts);
    fillIdentity ((HANDLE) _get_osfhandle (fd), facts);
    return true;
}

int openFile (const char* path, int flags, unsigned int newMode)
{
    const int access = (flags & readWrite) != 0 ? _O_RDWR : (flags & writeOnly) != 0 ? _O_WRONLY : _O_RDONLY;
    const int options = ((flags & create) != 0 ? _O_CREAT : 0) | ((flags & exclusive) != 0 ? _O_EXCL : 0);
    const int permission = (newMode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
    return _wopen (wideText (path).c_str(), access | options | _O_BINARY | _O_NOINHERIT, permission);
}

bool closeFile (int fd) { return _close (fd) == 0; }

long long readFile (int fd, void* buffer, size_t numBytes)
{
    return _read (fd, buffer, (unsigned int) juce::jmin (numBytes, (size_t) 1 << 30));
}

long long writeFile (int fd, const void* data, size_t numBytes)
{
    return _write (fd, data, (unsigned int) juce::jmin (numBytes, (size_t) 1 << 30));
}

// As pread: the file's own position stays where it was, for the writes that follow.
long long readFileAt (int fd, void* buffer, size_t numBytes, juce::int64 offset)
{
    const auto position = _lseeki64 (fd, 0, SEEK_CUR);
    if (position < 0 || _lseeki64 (fd, offset, SEEK_SET) < 0)
        return -1;
    const auto n = readFile (fd, buffer, numBytes);
    return _lseeki64 (fd, position, SEEK_SET) < 0 ? -1 : n;
}

bool syncFile (int fd) { return _commit (fd) == 0; }

bool syncFileData (int fd) { return _commit (fd) == 0; }

bool setFileSize (int fd, juce::int64 numBytes) { return _chsize_s (fd, numBytes) == 0; }

bool reserveFileSize (int fd, juce::int64 numBytes)
{
    FileFacts facts;
    return factsOf (fd, facts) && (facts.size >= numBytes || setFileSize (fd, numBytes));
}

// Windows keeps a read-only flag alone; the rest of the bits mean nothing there.
bool setFileMode (int, unsigned int) { return true; }

unsigned int currentUmask()
{
    const auto mask = _umask (022);
    _umask (mask);
    return (unsigned int) mask;
}

bool mayWrite (const char* path) { return _waccess (wideText (path).c_str(), 2) == 0; }

bool removeFile (const char* path) noexcept { return _wunlink (wideText (path).c_str()) == 0; }

bool replaceFile (const char* from, const char* to)
{
    const auto source = wideText (from), target = wideText (to);
    // One move over the target, as rename does: ReplaceFileW, failing on a target another
    // program holds, left a file of its own beside it. A target open for a moment (a reader of
    // ours, a virus scanner, an indexer) refuses the move until it is closed: a few tries over
    // a quarter of a second, then the refusal.
    for (int attempt = 0;; ++attempt)
    {
        if (MoveFileExW (source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const auto error = GetLastError();
        const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (! held || attempt == 9)
        {
            errno = held ? EACCES : ENOENT;
            return false;
        }
        Sleep (25);
    }
}

// MOVEFILE_WRITE_THROUGH has flushed the move already.
void syncFolder (const char*) {}

void makePrivateFolder (const char* path) { CreateDirectoryW (wideText (path).c_str(), nullptr); }

Lock lockFile (int fd)
{
    const auto handle = (HANDLE) _get_osfhandle (fd);
    OVERLAPPED whole {};
    if (handle != INVALID_HANDLE_VALUE
        && LockFileEx (handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
        return Lock::held;
    if (GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING)
    {
        errno = EWOULDBLOCK;
        return Lock::heldByAnother;
    }
    errno = EBADF;
    return Lock::failed;
}

int createLockedFile (const char* path, unsigned int newMode)
{
    // Made, then locked: another may open it between the two.
    const int fd = openFile (path, writeOnly | create | exclusive, newMode);
    if (fd < 0 || lockFile (fd) == Lock::held)
        return fd;
    // Whoever locked the empty file refused it: it is ours to take away.
    _close (fd);
    removeFile (path);
    errno = EWOULDBLOCK;
    return -1;
}

bool realPath (const std::string& path, std::string& real)
{
    wchar_t* found = _wfullpath (nullptr, wideText (path.c_str()).c_str(), 0);
    if (found == nullptr)
        return false;
    const bool exists = GetFileAttributesW (found) != INVALID_FILE_ATTRIBUTES;
    if (exists)
        real = utf8Text (found);
    std::free (found);
    if (! exists)
        errno = ENOENT;
    return exists;
}

// Windows' links are reparse points that the calls above follow on their own.
bool readLink (const std::string&, std::string&)
{
    errno = EINVAL;
    return false;
}

bool isFullPath (const std::string& path)
{
    return (path.size() >= 3 && path[1] == ':' && isSeparator (path[2]))
           || (path.size() >= 2 && isSeparator (path[0]) && isSeparator (path[1]));
}

bool isSeparator (char c) { return c == '\\' || c == '/'; }

void splitPath (const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.find_last_of ("\\/");
    const bool atRoot = slash != std::string::npos && (slash == 0 || (slash == 2 && path[1] == ':'));
    folder = slash == std::string::npos ? std::string (".") : path.substr (0, atRoot ? slash + 1 : slash);
    name = slash == std::string::npos ? path : path.substr (slash + 1);
}

std::string joinPath (const std::string& folder, const std::string& name)
{
    return ! folder.empty() && isSeparator (folder.back()) ? folder + name : folder + "\\" + name;
}
} // namespace Platform
