#pragma once

#include <juce_core/juce_core.h>
#include <iosfwd>

class Corvex;

// Runs one veltro-cli command line (the arguments after the program's name) as the program
// does: finds the command's row, parses its options, runs it (against an emulated unit, a
// recording, or with its exchange recorded, as they say) and returns the exit code. The command
// works on an engine of its own, from the factory state, or on the engine given.
int runCommandLine (const juce::StringArray& argv, std::ostream& out, std::ostream& err, std::istream& in,
                    Corvex* engine = nullptr);

// The exit code of a run whose standard output could not be written: the command's code for
// trouble (diff's 2, as diff(1) has it), unless it had already failed otherwise, or it wrote
// a unit, whose work is done by then and keeps its code.
int exitCodeWithOutputLost (const juce::StringArray& argv, int exitCode);

// Whether --json is anywhere on the command line, so that every error is JSON.
bool wantsJson (const juce::StringArray& args);
