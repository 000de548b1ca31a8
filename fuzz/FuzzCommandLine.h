#pragma once

// veltro-cli's commands run in this process, each on an engine as fresh as a new process has,
// with their files in a scratch folder of the fuzzer's own.

#include "FuzzScratch.h"
#include "cli/CommandLine.h"
#include "model/FunctionLabels.h"
#include <sstream>

namespace FuzzCommandLine
{
// The fuzzer's scratch folder, as every harness has it.
using FuzzScratch::scratch;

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
