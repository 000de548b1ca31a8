// The Windows build of the tests compiles the same sources as the Linux build. For each POSIX
// call a test makes, Windows' own is taken where it does the same (setenv, a read-only file for
// a mode without write rights, the exit code std::system returns); where Windows has nothing
// like it (FIFOs, symbolic and hard links without privileges, rlimits, signals between
// processes) the call fails, and the tests that need it are left out in left-out.txt.

#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

inline int mkfifo (const char*, int) { return errno = ENOSYS, -1; }
inline int symlink (const char*, const char*) { return errno = ENOSYS, -1; }
inline int link (const char*, const char*) { return errno = ENOSYS, -1; }
inline int lstat (const char* path, struct stat* info) { return stat (path, info); }
#ifndef S_ISLNK
#define S_ISLNK(mode) 0
#endif
#ifndef S_ISFIFO
#define S_ISFIFO(mode) (((mode) &S_IFMT) == _S_IFIFO)
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif

// _putenv copies the text, and "NAME=" removes the variable.
inline int setenv (const char* name, const char* value, int)
{
    return _putenv ((std::string (name) + "=" + value).c_str());
}
inline int unsetenv (const char* name) { return _putenv ((std::string (name) + "=").c_str()); }

#define RLIMIT_FSIZE 1
struct rlimit
{
    unsigned long long rlim_cur, rlim_max;
};
inline int getrlimit (int, rlimit*) { return errno = ENOSYS, -1; }
inline int setrlimit (int, const rlimit*) { return errno = ENOSYS, -1; }

// Signals Windows does not have, numbered apart from the ones it has.
#ifndef SIGHUP
#define SIGHUP 1
#endif
#ifndef SIGKILL
#define SIGKILL 9
#endif
#ifndef SIGXFSZ
#define SIGXFSZ 25
#endif
inline int kill (int, int) { return errno = ENOSYS, -1; }

// std::system hands the line to cmd /c, which takes off its first and last quote when it starts
// with one: the line goes in one more pair, so that a quoted program name stays whole.
inline int veltroSystem (const char* command)
{
    return command == nullptr ? std::system (nullptr) : std::system ((std::string ("\"") + command + "\"").c_str());
}
namespace std
{
using ::veltroSystem;
}
#define system(command) veltroSystem (command)

// std::system returns the command's exit code itself on Windows.
#define WIFEXITED(status) ((status) != -1)
#define WEXITSTATUS(status) (status)
#define WIFSIGNALED(status) 0
#define WTERMSIG(status) 0
#endif
