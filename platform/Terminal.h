#pragma once

// The standard streams, and whether a person reads them.
namespace Platform
{
enum class Stream
{
    input,
    output,
    error
};

bool isTerminal (Stream stream);

// UTF-8 written to a terminal reads right: Windows' console is set to it, Linux's already is.
void useUtf8Output();

// The shell a user pastes a printed command into: a POSIX shell on Linux, cmd on Windows.
enum class Shell
{
    posix,
    cmd
};
Shell usersShell();
} // namespace Platform
