#pragma once

#include "cli/CommandLine.h"
#include "device/MappingTransmission.h"
#include "model/Corvex.h"
#include "model/DeviceImage.h"
#include "model/FunctionLabels.h"
#include <juce_core/juce_core.h>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

// The built veltro-cli, run as a user runs it, with standard output and error apart.
struct CliRun
{
    int exitCode = -1;
    juce::StringArray out;
    juce::String err;
};

// Runs the built tool with separate standard output and error.
inline CliRun runCli (const juce::StringArray& args, const juce::File& folder)
{
    const auto outFile = folder.getChildFile ("cli.out"), errFile = folder.getChildFile ("cli.err");
    juce::String command = juce::String (VELTRO_CLI_PATH).quoted();
    for (const auto& a : args)
        command << " '" << a.replace ("'", "'\\''") << "'";
    command << " >" << outFile.getFullPathName().quoted() << " 2>" << errFile.getFullPathName().quoted();

    CliRun run;
    const int status = std::system (command.toRawUTF8());
    run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    run.out.addLines (outFile.loadFileAsString());
    run.out.removeEmptyStrings();
    run.err = errFile.loadFileAsString();
    return run;
}

// The same command line run in this process, on an engine as fresh as a new process has
// (inside a fixture that gives the engine its settings folder), with input on standard input.
inline CliRun runInProcess (const juce::StringArray& args, const std::string& input = {})
{
    Corvex::startAfresh();
    MappingTransmission::installInEngine();
    FunctionLabels::fillWritableTables();
    std::ostringstream out, err;
    std::istringstream in (input);
    CliRun run;
    run.exitCode = runCommandLine (args, out, err, in);
    run.out.addLines (out.str());
    run.out.removeEmptyStrings();
    run.err = err.str();
    return run;
}
