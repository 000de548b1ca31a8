#pragma once

#include <juce_core/juce_core.h>
#include <string>
#include <vector>

// The running program as each operating system shows it.
namespace Platform
{
int processId();

// Whether the program runs under Wine rather than on Windows itself (never on Linux).
bool runsUnderWine();

// Whether a display is named for the program's windows (DISPLAY on Linux; Windows has one).
bool hasDisplay();

// The program's arguments as UTF-8 bytes, without the program's name: argv on Linux, the
// command line's UTF-16 on Windows (where argv is in the console's code page). Not checked.
std::vector<std::string> programArguments (int argc, char* argv[]);

// Runs the JUCE application set in JUCEApplicationBase::createInstance, to its end.
int runApplication (int argc, char* argv[]);

// Keeps the sound system's library from printing its own errors (no sequencer on the machine,
// for one) on the terminal; the program reports what matters itself.
void quietSoundLibrary();

// Whether the system's MIDI service can be reached, as JUCE reaches it.
bool midiServiceAvailable();

// Calls onLost and ends the program, exit code 1, when the display connection is lost; the
// display library would end it by exit(), whose static destructors race JUCE's threads. Call
// once the display is open. Nothing on a system whose windows cannot lose their display.
void onDisplayLost (void (*onLost)());
} // namespace Platform
