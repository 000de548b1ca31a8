#pragma once

#include "Interruption.h"
#include "base/KeyboardModels.h"
#include <juce_core/juce_core.h>
#include <functional>
#include <iosfwd>

// The wizard's Connect, Enter, Activate, Load and Upgrade steps without dialogs.
struct UpgradeRequest
{
    int productId = defaultKeyboardModel.productId;
    juce::String portName;   // empty: the one unit that is connected
    juce::File firmwareFile; // used unless fromServer
    bool fromServer = false;
    bool assumeYes = false;        // answer the wizard's questions with yes
    bool interactive = false;      // a terminal: progress bar, and questions may be asked
    juce::String version;          // with fromServer: the catalogue's version to take; empty: the first offered
    bool recover = false;          // write into the one unit waiting in upgrade mode, taken as productId
    bool leaveUpgradeMode = false; // only ask a waiting unit to leave upgrade mode
    bool force = false;            // take a file named for another model of the line
    juce::String serverUrl;        // with fromServer: another firmware server (https); empty: the configured one
    bool rehearsed = false;        // an emulated unit stands in (--emulate normal or upgrade)

    // Told of each step begun, each transfer phase, the transfer's progress and the Connect
    // wait, as {"event": ..., ...}: what --json prints as it goes.
    std::function<void (const juce::String& event, const juce::NamedValueSet& details)> onEvent;
};

// How runUpgrade ends.
enum UpgradeExit
{
    upgradeDone = 0,
    upgradeFailed = 1, // the unit is in normal mode
    upgradeUsage = 2,
    unitInUpgradeMode = 3,              // a unit is left waiting in upgrade mode
    upgradeInterrupted = signalExitCode // a signal came before anything was sent to a unit
};

// What a unit waiting in upgrade mode needs, as diagnostic lines: the command that writes the
// request's firmware into it (with --recover; the server's newest when the request names
// none) and the one that lets it go. Every command that finds such a unit says these.
juce::String waitingUnitCommands (const UpgradeRequest& request, const juce::String& version);

// The same for a command that is given no firmware (send, monitor): the model it was given,
// and whether it rehearses (the command named then rehearses the unit as it was left).
juce::String waitingUnitCommands (int productId, bool rehearsed);

// Returns the exit code (UpgradeExit).
int runUpgrade (const UpgradeRequest& request, std::ostream& out, std::ostream& err, std::istream& in);

// Prints the server's usable versions for the product; the exit code. An empty serverUrl
// is the configured server.
int runCatalogue (int productId, const juce::String& serverUrl, bool json, std::ostream& out, std::ostream& err);
