#pragma once

#include <juce_core/juce_core.h>
#include <iosfwd>

// Runs one veltro-cli command line (the arguments after the program's name) as the program
// does, with the engine already set up: finds the command's row, parses its options, runs it
// (against an emulated unit, a recording, or with its exchange recorded, as they say) and
// returns the exit code.
int runCommandLine (const juce::StringArray& argv, std::ostream& out, std::ostream& err, std::istream& in);

// Whether a run of this command line has done its work on a unit even when its output could
// not be written afterwards.
bool commandLineWritesUnit (const juce::StringArray& argv);

// Whether --json is anywhere on the command line, so that every error is JSON.
bool wantsJson (const juce::StringArray& args);
