#pragma once

#include "Options.h"
#include "base/Utf8.h"
#include <iosfwd>
#include <variant>
#include <vector>

// What a terminal shows on a line, and so the widest line of the help and of describe.
inline constexpr int terminalWidth = 80;

// How an option reads its value, and so the kind of field it fills.
enum class OptionKind
{
    flag,         // no value: true when given (a bool)
    text,         // any text (a string)
    file,         // a file, relative to the working folder (a file)
    wholeNumber,  // digits, from the row's minimum to its maximum (an int)
    model,        // the number printed on a model of the line, filling its product id (an int)
    mode,         // a host mode by number or name, filling its index (an int)
    httpsAddress, // an https address (a string)
    emulation     // normal, upgrade, or a recording to play back (a string, and the file)
};

// The field of Options an option fills.
using OptionField = std::variant<OptionValue<bool> Options::*, OptionValue<juce::String> Options::*,
                                 OptionValue<juce::File> Options::*, OptionValue<int> Options::*>;

// Every option of every command, once: parsing, the help, the manual page and the shell
// completion are all made from this table.
struct OptionSpec
{
    const char* name;      // "--model"
    char shortName;        // 'h' for -h, or 0
    const char* valueName; // "N", or nullptr for a switch
    const char* help;      // "{models}" and "{modes}" stand for the tables' lists
    bool everyCommand;     // every command takes it; others only the commands that name it
    OptionKind kind;
    OptionField field;
    const char* takes = nullptr;  // what it takes, as a usage error says it ("a port name"); nullptr
                                  // where an empty value is taken too
    int minimum = 0, maximum = 0; // a whole number's range
    // It gives what the operand gives: how a line with both is refused, "gives the program", and
    // what says that one is enough.
    const char* alsoOperand = nullptr;
    const char* alsoOperandNote = nullptr;
};

class Reporter;
struct Rehearsal;
class ReplayedUnit;
class Corvex;
class MidiPortSystem;

// What a command runs with besides its options.
struct CommandIo
{
    Reporter& reporter;
    std::istream& in;
    Corvex& engine;                 // its own, which keeps no session, unless the caller gave one
    MidiPortSystem& ports;          // the ports the command meets, recorded or emulated where asked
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
    bool listed = true;           // a command, listed as one; help is a row about the commands, of the
                                  // program's own help, whose errors point at that help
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

// The command of that name (help among them), or nullptr.
const CommandSpec* findCommand (const juce::String& name);

// The commands the program lists, by name.
juce::StringArray listedCommandNames();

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
