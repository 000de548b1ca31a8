// veltro-cli: the mapping engine and the port code of Tevrak X Veltro, without a window.

#include "Arguments.h"
#include "CommandLine.h"
#include "Reporter.h"
#include "model/FunctionLabels.h"
#include <alsa/asoundlib.h>
#include <iostream>
#include <unistd.h>

// The ALSA library prints its own errors (no sequencer on the machine, for one) on the
// terminal; the tool reports what matters itself.
void silentAlsaErrors (const char*, int, const char*, int, const char*, ...) {}

int main (int argc, char* argv[])
{
    snd_lib_error_set_handler (silentAlsaErrors);
    juce::ScopedJuceInitialiser_GUI juce;
    if (isatty (STDERR_FILENO))
        wrapDiagnostics (std::cerr, terminalWidth);
    if (isatty (STDOUT_FILENO))
        markTerminal (std::cout);

    juce::StringArray args;
    if (! argumentsFromUtf8 (argc, argv, args))
    {
        // The arguments that are text still say whether errors are wanted as JSON.
        juce::StringArray readable;
        for (int i = 1; i < argc; ++i)
            readable.add (juce::String::fromUTF8 (argv[i]));
        return Reporter::make (wantsJson (readable), {}, std::cout, std::cerr)
            ->usageError ("arguments must be valid UTF-8");
    }

    FunctionLabels::fillWritableTables();

    int exitCode = runCommandLine (args, std::cout, std::cerr, std::cin);
    // What a command prints is its result: output that never arrived (a full disk, a closed
    // pipe) is a failure, not a success, and is said.
    if (! std::cout.flush())
    {
        writeDiagnostic (std::cerr, "standard output could not be written");
        exitCode = exitCodeWithOutputLost (args, exitCode);
    }

    return exitCode;
}
