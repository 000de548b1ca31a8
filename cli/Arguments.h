#pragma once

#include "base/KeyboardModels.h"
#include "base/Utf8.h"
#include "model/MappingSchema.h"
#include <iosfwd>
#include <vector>

// What a terminal shows on a line, and so the widest line of the help and of describe.
inline constexpr int terminalWidth = 80;

// What veltro-cli's commands take on their command lines.
struct Options
{
    int productId = defaultKeyboardModel.productId;
    int modeIndex = cubaseMode;
    bool modeGiven = false;
    juce::String portName;
    juce::File file;
    juce::File otherFile; // diff: the second file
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
    juce::File out;          // card: the card to write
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
    bool everyCommand;     // every command takes it; others only the commands that name it
};

class Reporter;
struct Rehearsal;
class ReplayedUnit;

// What a command runs with besides its options.
struct CommandIo
{
    Reporter& reporter;
    std::istream& in;
    Rehearsal* rehearsal = nullptr; // --emulate normal or upgrade: the one emulated unit
    ReplayedUnit* replay = nullptr; // --emulate FILE: the recording played back
};

// A command's body: the exit code.
using CommandRunner = int (const Options&, CommandIo&);

// What a command writes into the unit, which a rehearsal then reports.
enum class UnitWrite
{
    nothing,
    mapping,
    firmware
};

// How a command meets the ports and an emulated unit.
struct CommandTraits
{
    UnitWrite writes = UnitWrite::nothing;
    bool onlyListens = false;     // sends nothing: a recording played back is played, not matched
    bool sendsToOnePort = false;  // without --port, the emulated unit's port is the one
    bool reportsAsItGoes = false; // with --json, one object a line and the result last
    int troubleCode = 1;          // the exit code of a run that could not do its work (diff's is 2)
};

// One command: what it is called and does, the options it takes and what runs it. The
// runner is a reference: a row without one does not build.
struct CommandSpec final
{
    CommandSpec (const char* commandName, const char* commandSummary, const char* commandOperand,
                 const char* commandDescription, const char* commandOptions, CommandTraits commandTraits,
                 CommandRunner& runner)
        : name (commandName), summary (commandSummary), operand (commandOperand), description (commandDescription),
          options (commandOptions), traits (commandTraits), run (runner)
    {
    }

    const char* name;
    const char* summary;
    const char* operand;     // "[FILE.veltro]", or "" for none
    const char* description; // what it does and what it prints
    const char* options;     // the options it takes besides those every command takes
    CommandTraits traits;
    CommandRunner& run;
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

// Text in lines of at most width characters, broken between words, each after indent spaces
// and ending in a newline.
juce::String wrapped (const juce::String& text, int indent, int width);
