#pragma once

#include "base/KeyboardModels.h"
#include "model/MappingSchema.h"
#include <vector>

// What veltro-cli's commands take on their command lines.
struct Options
{
    int productId = defaultKeyboardModel.productId;
    int modeIndex = cubaseMode;
    bool modeGiven = false;
    juce::String portName;
    juce::File file;
    bool help = false;
    bool fromServer = false;
    bool assumeYes = false;
    juce::String serverUrl;
    juce::String version;
    bool modelGiven = false;
    bool recover = false;
    bool leaveUpgradeMode = false;
    bool force = false;         // write a firmware file named for another model of the line
    juce::String emulate;       // "normal" or "upgrade": one emulated unit instead of the system's ports
    bool standardInput = false; // the file argument was "-"
    bool json = false;
    juce::File mapping;      // monitor: the mapping whose controls name the messages
    int count = 0;           // monitor: stop after this many messages
    double seconds = 0;      // monitor: stop after this long
    bool play = false;       // monitor's rehearsal: the emulated unit moves every control
    juce::File record;       // write the exchange with the ports here
    juce::File replay;       // --emulate FILE: a recording played back stands in for the ports
    juce::String expression; // script -e: one expression instead of a file
    bool expressionGiven = false;
};

// Every option of every command, once: parsing, the help, the manual page and the shell
// completion are all made from this table.
struct OptionSpec
{
    const char* name;      // "--model"
    char shortName;        // 'h' for -h, or 0
    const char* valueName; // "N", or nullptr for a switch
    const char* help;      // "{models}" and "{modes}" stand for the tables' lists
    const char* commands;  // the commands that take it, separated by spaces
};

struct CommandSpec
{
    const char* name;
    const char* summary;
    const char* operand;     // "[FILE.veltro]", or "" for none
    const char* description; // what it does and what it prints
};

const std::vector<OptionSpec>& optionTable();
const std::vector<CommandSpec>& commandTable();

// The command of that name, or nullptr.
const CommandSpec* findCommand (const juce::String& name);

// Whether the command takes the option.
bool commandTakesOption (const CommandSpec& command, const OptionSpec& option);

// A table text with its placeholders filled in.
juce::String fillFacts (const juce::String& text);

// False with a one-line reason when the arguments are not understood.
bool parseArguments (const juce::StringArray& args, const CommandSpec& command, Options& options, juce::String& error);

// The mode an option names: its number as the editor shows it (1 to 11), or its name
// ignoring case, with or without its bracketed suffix. -1 for none.
int modeFromArgument (const juce::String& text);

// The model's product id from the number printed on it; -1 for none.
int productIdForModel (const juce::String& text);

// What "veltro-cli CMD --help" prints.
juce::String commandHelp (const CommandSpec& command);

// What "veltro-cli --help" prints.
juce::String mainHelp();

// argv[1..] as strings; false, with nothing taken, when one is not valid UTF-8.
bool argumentsFromUtf8 (int argc, const char* const* argv, juce::StringArray& args);
