// veltro-cli: the mapping engine and the port code of Tevrak X Veltro, without a window.

#include "Arguments.h"
#include "CommandLine.h"
#include "Reporter.h"
#include "model/Corvex.h"
#include "model/FunctionLabels.h"
#include "device/MappingTransmission.h"
#include "platform/Process.h"
#include "platform/Terminal.h"
#include <iostream>

int main (int argc, char* argv[])
{
    Platform::quietSoundLibrary();
    Platform::useUtf8Output();
    juce::ScopedJuceInitialiser_GUI juce;
    if (Platform::isTerminal (Platform::Stream::error))
        wrapDiagnostics (std::cerr, terminalWidth);
    if (Platform::isTerminal (Platform::Stream::output))
        markTerminal (std::cout);

    juce::StringArray args;
    const auto arguments = Platform::programArguments (argc, argv);
    if (! argumentsFromUtf8 (arguments, args))
    {
        // The arguments that are text still say whether errors are wanted as JSON.
        juce::StringArray readable;
        for (const auto& argument : arguments)
            readable.add (juce::String::fromUTF8 (argument.c_str()));
        return Reporter::make (wantsJson (readable), {}, std::cout, std::cerr)
            ->usageError ("arguments must be valid UTF-8");
    }

    // The engine writes a settings file when it goes; the tool keeps it away from the program's.
    juce::TemporaryFile settingsFolder;
    MappingTransmission::installInEngine();
    FunctionLabels::fillWritableTables();
    Corvex::setSettingsFolder (settingsFolder.getFile());

    int exitCode = runCommandLine (args, std::cout, std::cerr, std::cin);
    // What a command prints is its result: output that never arrived (a full disk, a closed
    // pipe) is a failure, not a success, and is said.
    if (! std::cout.flush())
    {
        writeDiagnostic (std::cerr, "standard output could not be written");
        exitCode = exitCodeWithOutputLost (args, exitCode);
    }

    Corvex::deleteInstance();
    settingsFolder.getFile().deleteRecursively();
    return exitCode;
}
