#pragma once

// veltro-cli's commands run in this process, each on an engine as fresh as a new process has,
// with their files in a scratch folder of the fuzzer's own.

#include "cli/CommandLine.h"
#include "model/FunctionLabels.h"
#include <sstream>
#include <unistd.h>

namespace FuzzCommandLine
{
// The scratch folder (in memory where there is /dev/shm), made once.
inline juce::File scratch()
{
    static const juce::File folder = [] {
        // Kept to the end: JUCE's own statics go first at exit, and it would end them twice.
        new juce::ScopedJuceInitialiser_GUI();
        auto base = juce::File ("/dev/shm").isDirectory() ? juce::File ("/dev/shm")
                                                          : juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto made = base.getChildFile ("veltro-fuzz-" + juce::String (getpid()));
        made.createDirectory();
        made.setAsCurrentWorkingDirectory(); // a script saves beside itself, not in the source tree
        return made;
    }();
    return folder;
}

struct Ran
{
    int exitCode = -1;
    std::string out, err;
};

inline Ran run (const juce::StringArray& args)
{
    (void) scratch();
    FunctionLabels::fillWritableTables();
    std::ostringstream out, err;
    std::istringstream in;
    Ran ran;
    ran.exitCode = runCommandLine (args, out, err, in);
    ran.out = out.str();
    ran.err = err.str();
    return ran;
}

[[noreturn]] inline void stop (const char* harness, const juce::String& why, const Ran& ran)
{
    std::fprintf (stderr, "%s: %s (exit code %d)\nout: %s\nerr: %s\n", harness, why.toRawUTF8(), ran.exitCode,
                  ran.out.c_str(), ran.err.c_str());
    std::abort();
}
} // namespace FuzzCommandLine
