#pragma once

#include "base/KeyboardModels.h"
#include "model/MappingSchema.h"

// What veltro-cli's commands take on their command lines.
struct Options
{
    int productId = defaultKeyboardModel.productId;
    int modeIndex = cubaseMode;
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
};

// The options a command takes.
enum Allowed
{
    allowModel = 1,
    allowMode = 2,
    allowPort = 4,
    allowUpgrade = 8, // --file, --server, --yes, --version, --recover, --leave-upgrade-mode, --force
    allowServerUrl = 16,
    allowFile = 32, // a file argument
    allowEmulate = 64,
    allowJson = 128
};

// False with a reason when the arguments are not understood.
bool parseArguments (const juce::StringArray& args, int allowed, Options& options, juce::String& error);

// argv[1..] as strings; false, with nothing taken, when one is not valid UTF-8.
bool argumentsFromUtf8 (int argc, const char* const* argv, juce::StringArray& args);
