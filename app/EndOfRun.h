#pragma once

// The ways a desktop ends a program besides its own quit: SIGTERM at logout or shutdown, SIGHUP
// when its terminal goes, SIGINT (Ctrl+C), and a display connection that closes. Each ends the
// run as Escape does, so the session is written.
namespace EndOfRun
{
// Turns the three signals into the program's usual quit, on the message thread. A second
// signal while that quit is under way ends the program at once.
void quitOnSignals();

// Writes the session when the process exits without the usual shutdown: the X library ends the
// program by exit() once the display connection is lost.
void saveSessionAtExit();
} // namespace EndOfRun
