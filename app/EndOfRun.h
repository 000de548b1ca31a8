#pragma once

// The ways a desktop ends a program besides its own quit: SIGTERM at logout or shutdown, SIGHUP
// when its terminal goes, SIGINT (Ctrl+C), and a display connection that closes. Each ends the
// run as Escape does, so the session is written.
namespace EndOfRun
{
// Turns the three signals into the program's usual quit, on the message thread. A second
// signal while that quit is under way ends the program at once.
void quitOnSignals();

// Writes the session when the display connection is lost. The X library would end the program
// by exit() then, whose static destructors race the threads JUCE still runs: the session is
// written in the library's own handler instead, and the process ends there, exit code 1 as the
// library gives it, without them. Call once the display is open.
void saveSessionWhenTheDisplayGoes();
} // namespace EndOfRun
