#pragma once

#include <juce_core/juce_core.h>

// What the program's command line asks for: the editor, with a mapping file to open or
// without; its help or its version, printed without a display; or nothing it understands.
struct ProgramArguments
{
    enum class Action
    {
        openEditor,
        printHelp,
        printVersion,
        usageError
    };

    Action action = Action::openEditor;
    juce::String fileName; // exactly as given; empty for none
    juce::String error;    // what was not understood, for usageError

    // argv[1..] as strings.
    static ProgramArguments read (const juce::StringArray& arguments);

    // The file named, taken as given: "./" keeps JUCE from reading a leading "~" in a name
    // as a home folder. No file for none.
    juce::File file() const;

    // Why a second start cannot hand this file over to the running copy; empty when it can.
    static juce::String whyNotHandedOver (const juce::File& file);

    static juce::String usageLine();
    static juce::String versionText();
    static juce::String helpText();
};
