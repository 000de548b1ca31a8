#pragma once

#include "cli/CommandLine.h"
#include "device/MappingTransmission.h"
#include "model/Corvex.h"
#include "model/DeviceImage.h"
#include "model/FunctionLabels.h"
#include <juce_core/juce_core.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#ifdef _WIN32
// Runs the command line with its standard output and error in the two files, and gives its
// exit code (tests/windows/StartCli.cpp).
int startCli (const juce::String& commandLine, const juce::File& out, const juce::File& err);
#endif

// The built veltro-cli, run as a user runs it, with standard output and error apart.
struct CliRun
{
    int exitCode = -1;
    juce::StringArray out;
    juce::String err;
};

// What the built tool wrote into a file, its lines ended as on Linux (Windows ends them in CRLF).
inline juce::String cliOutputIn (const juce::File& file)
{
#ifdef _WIN32
    return file.loadFileAsString().replace ("\r\n", "\n");
#else
    return file.loadFileAsString();
#endif
}

// Runs the built tool with separate standard output and error.
inline CliRun runCli (const juce::StringArray& args, const juce::File& folder)
{
    const auto outFile = folder.getChildFile ("cli.out"), errFile = folder.getChildFile ("cli.err");
#ifdef _WIN32
    // Each word quoted as the C runtime reads it back: a quote and the backslashes before it
    // escaped, and the backslashes before the closing quote doubled.
    const auto word = [] (const juce::String& a) {
        juce::String quoted ("\""), backslashes;
        for (auto c : a)
        {
            if (c == '\\')
            {
                backslashes << "\\";
                continue;
            }
            quoted << backslashes << (c == '"' ? backslashes + "\\" : juce::String()) << juce::String::charToString (c);
            backslashes.clear();
        }
        return quoted + backslashes + backslashes + "\"";
    };
    juce::String command = word (juce::File (VELTRO_CLI_PATH).getFullPathName());
    for (const auto& a : args)
        command << " " << word (a);
    CliRun run;
    run.exitCode = startCli (command, outFile, errFile);
#else
    juce::String command = juce::String (VELTRO_CLI_PATH).quoted();
    for (const auto& a : args)
        command << " '" << a.replace ("'", "'\\''") << "'";
    command << " >" << outFile.getFullPathName().quoted() << " 2>" << errFile.getFullPathName().quoted();

    CliRun run;
    const int status = std::system (command.toRawUTF8());
    run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
#endif
    run.out.addLines (cliOutputIn (outFile));
    run.out.removeEmptyStrings();
    run.err = cliOutputIn (errFile);
    return run;
}

// The same command line run in this process, on an engine of its own as fresh as a new process
// has or on the engine given, with input on standard input.
inline CliRun runInProcess (const juce::StringArray& args, const std::string& input = {}, Corvex* engine = nullptr)
{
    FunctionLabels::fillWritableTables();
    std::ostringstream out, err;
    std::istringstream in (input);
    CliRun run;
    run.exitCode = runCommandLine (args, out, err, in, engine);
    run.out.addLines (out.str());
    run.out.removeEmptyStrings();
    run.err = err.str();
    return run;
}

// Starts the tool, sends it the signals at the given times (milliseconds from its start),
// and returns its exit code, its standard error and how long it ran after the last signal.
struct Signalled
{
    int exitCode = -1;
    juce::String err;
    double afterLastSignalMs = 0;
};

inline Signalled runAndSignal (const juce::StringArray& args, const std::vector<std::pair<int, const char*>>& signals,
                               const juce::File& folder)
{
    const auto errFile = folder.getChildFile ("signalled.err"), statusFile = folder.getChildFile ("status");
    juce::String command = juce::String (VELTRO_CLI_PATH).quoted();
    for (const auto& a : args)
        command << " '" << a.replace ("'", "'\\''") << "'";
    command << " >/dev/null 2>" << errFile.getFullPathName().quoted() << " </dev/null & pid=$!; ";
    int at = 0;
    for (const auto& [ms, name] : signals)
    {
        command << "sleep " << juce::String ((ms - at) / 1000.0, 3) << "; kill -" << name << " $pid; ";
        at = ms;
    }
    command << "date +%s%N > " << statusFile.getFullPathName().quoted() << "; wait $pid; echo $? >> "
            << statusFile.getFullPathName().quoted() << "; date +%s%N >> " << statusFile.getFullPathName().quoted();
    EXPECT_EQ (std::system (("bash -c " + command.quoted ('\'')).toRawUTF8()), 0) << command;

    juce::StringArray lines;
    lines.addLines (statusFile.loadFileAsString().trim());
    Signalled result;
    result.exitCode = lines[1].getIntValue();
    result.err = errFile.loadFileAsString();
    result.afterLastSignalMs = (double) (lines[2].getLargeIntValue() - lines[0].getLargeIntValue()) / 1.0e6;
    return result;
}
