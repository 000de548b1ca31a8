#pragma once

#include <juce_core/juce_core.h>
#include <cstdlib>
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
