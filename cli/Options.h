#pragma once

#include "base/KeyboardModels.h"
#include "model/MappingSchema.h"
#include <memory>

// One value a command line gives. A command reads it by calling it; a command that does not
// take its option reads the default, and the read is named among the run's refusals: an
// option read where it was never declared is the program's fault, which the run then says.
template <typename Type>
class OptionValue final
{
public:
    OptionValue() = default;
    OptionValue (Type initial) : value (std::move (initial)) {}

    const Type& operator()() const
    {
        refuseUnlessTaken();
        return value;
    }

    // Whether the command line gave it (rather than the default standing).
    bool given() const
    {
        refuseUnlessTaken();
        return isGiven;
    }

    // For the code that runs every command, which reads what a command may not take: the
    // value, the default where the command does not take it.
    const Type& orDefault() const noexcept { return value; }

    // Whether the line gave it, for the code that runs every command: a command that does not
    // take the option was given none.
    bool givenByLine() const noexcept { return isGiven; }

    // A value a file decides (a setup's model and mode) in place of the line's, which the
    // command has checked against it: from here on the line gave none.
    void adopt (Type newValue)
    {
        value = std::move (newValue);
        isGiven = false;
        taken = true;
    }

    // A command hands a value of its own on to what it calls.
    OptionValue& operator= (Type newValue)
    {
        value = std::move (newValue);
        taken = true;
        return *this;
    }

    // What the parser does: whether the command takes it (by one option or operand of those
    // that fill it), and then what the line gave.
    void declare (bool takenByCommand, const char* optionName, juce::StringArray* runRefusals)
    {
        if (taken)
            return;
        taken = takenByCommand;
        name = optionName;
        refusals = runRefusals;
    }

    void give (Type newValue)
    {
        value = std::move (newValue);
        isGiven = true;
    }

private:
    void refuseUnlessTaken() const
    {
        if (taken)
            return;
        jassertfalse; // read by a command that does not take it
        if (refusals != nullptr)
            refusals->addIfNotAlreadyThere (name);
    }

    Type value {};
    bool isGiven = false, taken = false;
    const char* name = "";
    juce::StringArray* refusals = nullptr;
};

// What veltro-cli's commands take on their command lines; each command reads the values of
// the options it declares (the option table says which option fills which).
struct Options
{
    OptionValue<int> productId { defaultKeyboardModel.productId }; // --model
    OptionValue<int> modeIndex { cubaseMode };                     // --mode
    OptionValue<juce::String> portName;
    OptionValue<juce::File> file;      // the operand, or --file
    OptionValue<juce::File> otherFile; // diff: the second file
    OptionValue<bool> help;
    OptionValue<bool> fromServer;
    OptionValue<bool> assumeYes;
    OptionValue<juce::String> serverUrl;
    OptionValue<juce::String> version;
    OptionValue<bool> recover;
    OptionValue<bool> leaveUpgradeMode;
    OptionValue<bool> force;           // write a firmware file named for another model of the line
    OptionValue<juce::String> emulate; // "normal" or "upgrade": one emulated unit instead of the system's ports
    OptionValue<bool> standardInput;   // the file argument was "-"
    OptionValue<bool> json;
    OptionValue<juce::File> mapping;             // monitor: the mapping whose controls name the messages
    OptionValue<int> count;                      // monitor: stop after this many messages
    OptionValue<int> seconds;                    // monitor: stop after this long
    OptionValue<bool> play;                      // monitor's rehearsal: the emulated unit moves every control
    OptionValue<juce::File> record;              // write the exchange with the ports here
    OptionValue<juce::File> out;                 // card: the card to write
    OptionValue<juce::File> replay;              // --emulate FILE: a recording played back stands in for the ports
    OptionValue<juce::String> expression;        // script -e: one expression instead of a file
    OptionValue<juce::StringArray> commandNames; // help: the commands whose help it prints

    // The options read by a command that does not take them, shared by the copies a command makes.
    std::shared_ptr<juce::StringArray> refusals = std::make_shared<juce::StringArray>();
};
