/*
 * Checks standard streams by descriptor number, switches console output to UTF-8 and names cmd as
 * the shell.
 */
#include "platform/Terminal.h"
#include <io.h>
#include <windows.h>

namespace Platform
{
bool isTerminal (Stream stream)
{
    return _isatty (stream == Stream::input ? 0 : stream == Stream::output ? 1 : 2) != 0;
}

void useUtf8Output() { SetConsoleOutputCP (CP_UTF8); }

Shell usersShell() { return Shell::cmd; }
} // namespace Platform
