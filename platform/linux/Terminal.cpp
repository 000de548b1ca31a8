/*
 * Tells whether a standard stream is a terminal, and answers the output encoding and shell
 * questions with Linux's fixed answers.
 */
#include "platform/Terminal.h"
#include <unistd.h>

namespace Platform
{
bool isTerminal (Stream stream)
{
    return ::isatty (stream == Stream::input    ? STDIN_FILENO
                     : stream == Stream::output ? STDOUT_FILENO
                                                : STDERR_FILENO)
           != 0;
}

void useUtf8Output() {}

Shell usersShell() { return Shell::posix; }
} // namespace Platform
